// make_sample FOLDER: writes a TARVREA.DAT of a dozen file areas into FOLDER,
// creating the folder when it is missing, and beside it the folder c, to be
// drive C: (TARV_DRIVE_C), holding every folder the areas name. Nothing is
// made outside FOLDER.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "editor/store/area_record.h"

namespace {

using tarv::editor::AreaRecord;

// One row of the sample table. The pointers refer to string literals, so rows own nothing and
// copying one is cheap.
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
    {"Graphics and Pictures", "C:\\ARCHIVE\\GRAPHICS\\", "C:\\KORVANTE\\UPLOAD\\", 50, 0, 0},
    {"Business and Spreadsheets", "C:\\ARCHIVE\\BUSINESS\\", "C:\\KORVANTE\\UPLOAD\\", 50, 0, 0},
    {"Board Software Updates", "C:\\KORVANTE\\FILES\\KORVANTE\\", "C:\\KORVANTE\\SYSOP\\IN\\", 100,
     0, 0},
    {"Co-Sysop Area", "C:\\KORVANTE\\SYSOP\\COSYSOP\\", "C:\\KORVANTE\\SYSOP\\IN\\", 200, 0, 1},
    {"Sysop Only", "C:\\KORVANTE\\SYSOP\\PRIVATE\\", "C:\\KORVANTE\\SYSOP\\IN\\", 255, 0, 1},
    {"Shareware Demos - Try Before You Buy", "C:\\CDROM\\SHARE\\DEMOS\\", "C:\\KORVANTE\\UPLOAD\\",
     25, 1, 0},
};

// One record from its fields; every other byte is zero.
AreaRecord MakeRecord(const SampleArea& area) {
    // The empty braces do the zeroing, so they must come before the setters, which fill in fields
    // from the row.
    AreaRecord record{};
    tarv::editor::SetSecurity(record, area.Security);
    tarv::editor::SetDescription(record, area.Description);
    tarv::editor::SetDownloadPath(record, area.DownloadPath);
    tarv::editor::SetUploadPath(record, area.UploadPath);
    tarv::editor::SetPreviewArea(record, area.PreviewArea);
    tarv::editor::SetAccessEqual(record, area.AccessEqual);
    return record;
}

// The folder of drive C:, inside the sample's folder.
constexpr const char* DriveFolder = "c";

constexpr const char* Usage =
    "usage: make_sample FOLDER\n"
    "Writes FOLDER/TARVREA.DAT, a sample table of a dozen areas, and the folder\n"
    "FOLDER/c holding the folders its areas name, to be their drive C:. Then:\n"
    "  cd FOLDER && TARV_DRIVE_C=\"$PWD/c\" tarv\n";

// The host folder a sample path names on the drive's folder: C:\A\B\ is
// drive/A/B.
std::filesystem::path HostFolder(const std::filesystem::path& drive, const char* dosPath) {
    std::filesystem::path folder = drive;
    std::string level;
    for (const char* at = dosPath + 2; *at != '\0'; ++at) {
        if (*at == '\\') {
            if (!level.empty())
                folder /= level;
            level.clear();
        } else {
            level += *at;
        }
    }
    if (!level.empty())
        folder /= level;
    return folder;
}

// Makes every folder the areas name; false when one cannot be made.
bool MakeAreaFolders(const std::filesystem::path& drive) {
    for (const SampleArea& area : SampleAreas) {
        for (const char* path : {area.DownloadPath, area.UploadPath}) {
            std::error_code error;
            std::filesystem::path folder = HostFolder(drive, path);
            std::filesystem::create_directories(folder, error);
            if (!std::filesystem::is_directory(folder, error)) {
                std::fprintf(stderr, "make_sample: cannot make %s\n", folder.c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Writes the sample table and its drive; exit code 1 when that fails, 2 for
// a command line it cannot take.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        if (argc == 2 && argv[1][0] == '-')
            std::fprintf(stderr, "make_sample: unknown option %s\n", argv[1]);
        else
            std::fprintf(stderr, "make_sample: name one folder\n");
        std::fputs(Usage, stderr);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const std::filesystem::path drive = std::filesystem::path(argv[1]) / DriveFolder;
    if (!MakeAreaFolders(drive))
        return 1;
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
    std::printf("%s: %zu areas, drive C: in %s\n", file.c_str(), std::size(SampleAreas),
                drive.c_str());
    return 0;
}
