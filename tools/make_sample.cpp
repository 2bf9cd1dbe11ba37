// make_sample FOLDER: writes a TARVREA.DAT of a dozen file areas into FOLDER,
// creating the folder when it is missing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "editor/store/area_record.h"

namespace {

using tarv::editor::AreaRecord;

struct SampleArea {
    const char* Description;
    const char* DownloadPath;
    const char* UploadPath;
    int16_t Security;
    uint8_t PreviewArea;
    uint8_t AccessEqual;
};

const SampleArea SampleAreas[] = {
    {"General Utilities", "C:\\KORVANTE\\FILES\\UTILS\\", "C:\\KORVANTE\\UPLOAD\\", 10, 0, 0},
    {"New Uploads (Unchecked)", "C:\\KORVANTE\\UPLOAD\\", "C:\\KORVANTE\\UPLOAD\\", 10, 1, 0},
    {"Communications Programs", "C:\\KORVANTE\\FILES\\COMM\\", "C:\\KORVANTE\\UPLOAD\\", 20, 0, 0},
    {"Games - Arcade and Strategy", "C:\\KORVANTE\\FILES\\GAMES\\", "C:\\KORVANTE\\UPLOAD\\", 20, 0,
     0},
    {"Programming Languages and Tools", "C:\\KORVANTE\\FILES\\PROG\\", "C:\\KORVANTE\\UPLOAD\\", 30,
     0, 0},
    {"Text Files and Documents", "C:\\KORVANTE\\FILES\\TEXT\\", "C:\\KORVANTE\\UPLOAD\\", 10, 1, 0},
    {"Graphics and Pictures", "D:\\ARCHIVE\\GRAPHICS\\", "C:\\KORVANTE\\UPLOAD\\", 50, 0, 0},
    {"Business and Spreadsheets", "D:\\ARCHIVE\\BUSINESS\\", "C:\\KORVANTE\\UPLOAD\\", 50, 0, 0},
    {"Board Software Updates", "C:\\KORVANTE\\FILES\\KORVANTE\\", "C:\\KORVANTE\\SYSOP\\IN\\", 100,
     0, 0},
    {"Co-Sysop Area", "C:\\KORVANTE\\SYSOP\\COSYSOP\\", "C:\\KORVANTE\\SYSOP\\IN\\", 200, 0, 1},
    {"Sysop Only", "C:\\KORVANTE\\SYSOP\\PRIVATE\\", "C:\\KORVANTE\\SYSOP\\IN\\", 255, 0, 1},
    {"Shareware Demos - Try Before You Buy", "E:\\CDROM\\SHARE\\DEMOS\\", "C:\\KORVANTE\\UPLOAD\\",
     25, 1, 0},
};

// One record from its fields; every other byte is zero.
AreaRecord MakeRecord(const SampleArea& area) {
    AreaRecord record{};
    tarv::editor::SetSecurity(record, area.Security);
    tarv::editor::SetDescription(record, area.Description);
    tarv::editor::SetDownloadPath(record, area.DownloadPath);
    tarv::editor::SetUploadPath(record, area.UploadPath);
    tarv::editor::SetPreviewArea(record, area.PreviewArea);
    tarv::editor::SetAccessEqual(record, area.AccessEqual);
    return record;
}

}  // namespace

// Writes the sample table; exit code 1 when that fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample FOLDER\n");
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::filesystem::path file = std::filesystem::path(argv[1]) / "TARVREA.DAT";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const SampleArea& area : SampleAreas) {
        AreaRecord record = MakeRecord(area);
        out.write(reinterpret_cast<const char*>(record.Bytes), sizeof record.Bytes);
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_sample: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s: %zu areas\n", file.c_str(), std::size(SampleAreas));
    return 0;
}
