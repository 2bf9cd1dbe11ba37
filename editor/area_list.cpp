#include "editor/area_list.h"

#include <string>

#include "console/console_output.h"
#include "editor/area_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/standard_output.h"

namespace tarv::editor {

namespace {

std::string Glyphs(const ShortString& text) {
    std::string out;
    for (int i = 0; i < text.size(); ++i)
        out += platform::GlyphUtf8(text.Byte(i));
    return out;
}

}  // namespace

std::string AreaListHeader() {
    return "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\n";
}

// The flags read as the browse screen reads them: only 1 is set.
std::string AreaListLine(int number, const AreaRecord& record) {
    std::string line = std::to_string(number);
    line += '\t';
    line += std::to_string(Security(record));
    line += AccessEqual(record) == 1 ? "\tequal" : "\tequal-or-greater";
    line += PreviewArea(record) == 1 ? "\tyes" : "\tno";
    line += '\t';
    line += Glyphs(Description(record));
    line += '\t';
    line += Glyphs(DownloadPath(record));
    line += '\t';
    line += Glyphs(UploadPath(record));
    line += '\n';
    return line;
}

// A list cut short would pass for a whole table in a backup: it goes out
// only once every area has been read.
int ListAreas() {
    std::string list = AreaListHeader();
    for (int index = 0; index < AreaCount; ++index) {
        int result = ReadArea(static_cast<int16_t>(index));
        if (result != platform::FileOk) {
            console::WriteConsoleLine("No list written: reading area " + std::to_string(index + 1) +
                                      " failed with error " + std::to_string(result) + ".");
            return result;
        }
        list += AreaListLine(index + 1, AreaBuffer);
    }
    int result = platform::WriteStandardOutput(list);
    if (result != platform::FileOk) {
        console::WriteConsoleLine("The list could not be written: error " + std::to_string(result) +
                                  ".");
    }
    return result;
}

}  // namespace tarv::editor
