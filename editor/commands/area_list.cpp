#include "editor/commands/area_list.h"

#include <cstdint>
#include <string>

#include "console/console_output.h"
#include "editor/commands/failure_advice.h"
#include "editor/fields/glyph_text.h"
#include "editor/store/area_file.h"
#include "editor/store/record_read.h"
#include "platform/files.h"
#include "platform/standard_output.h"

namespace tarv::editor {

namespace {

// The most times a list is begun again for rebuilds met on the way.
constexpr int ListPasses = 8;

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
    line += GlyphText(Description(record));
    line += '\t';
    line += GlyphText(DownloadPath(record));
    line += '\t';
    line += GlyphText(UploadPath(record));
    line += '\n';
    return line;
}

// A list cut short would pass for a whole table in a backup: it goes out
// only once every area has been read, all of one table. A rebuild by
// another program met on the way (each read waits it out) starts the
// list again on the table it left.
int ListAreas(AreaTable& table) {
    std::string list;
    int result = platform::FileOk;
    int index = 0;
    for (int pass = 0; pass < ListPasses; ++pass) {
        const uint32_t rebuilds = RebuildsMet();
        list = AreaListHeader();
        for (index = 0, result = platform::FileOk;
             result == platform::FileOk && index < table.Count; ++index) {
            const AreaRead read = ReadArea(table, static_cast<int16_t>(index));
            result = read.Result;
            if (result == platform::FileOk)
                list += AreaListLine(index + 1, read.Record);
        }
        if (RebuildsMet() == rebuilds)
            break;
        CountAreas(table, table.ReadMode);
    }
    {
        if (result != platform::FileOk) {
            console::WriteConsoleLine("No list written: reading area " + std::to_string(index) +
                                      " failed with error " + std::to_string(result) + ".");
            console::WriteNoteLine(RecordFailureAdvice(result, index, false));
            return result;
        }
    }
    result = platform::WriteStandardOutput(list);
    if (result != platform::FileOk) {
        console::WriteConsoleLine("The list could not be written: error " + std::to_string(result) +
                                  ".");
    }
    return result;
}

}  // namespace tarv::editor
