/*
 * Sorts the lines of a text import in one pass with two states. While Columns is 0 the header is
 * still awaited, and a fingerprint, silent lines or the header may come; afterwards each line that
 * is not silent is kept as an area. The areas are not parsed here, only kept with their numbers.
 */
#include "editor/commands/import_lines.h"

#include <string_view>

namespace tarv::editor {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string LineLabel(int number) {
    return "line " + std::to_string(number) + ": ";
}

}  // namespace

bool IsSilentLine(const std::string& line) {
    // The carriage return counts as a blank, so an empty line from a file with CRLF line ends is
    // silent too.
    const size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

bool SortImportLines(const std::vector<std::string>& text, ImportLines& lines,
                     std::vector<std::string>& refusals) {
    lines = ImportLines();
    for (size_t i = 0; i < text.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        std::string line = text[i];
        if (i == 0 && line.starts_with(ByteOrderMark))
            line.erase(0, ByteOrderMark.size());
        // Measured without the byte order mark. A line of exactly 4096 bytes passes; a longer one
        // is refused, but the pass goes on.
        if (line.size() > ImportLineLimit) {
            refusals.push_back(LineLabel(number) + "longer than " +
                               std::to_string(ImportLineLimit) + " bytes");
            continue;
        }
        if (lines.Columns == 0) {
            ListedTable listed;
            // Tried before IsSilentLine, so a fingerprint in the form of a comment is not passed
            // over.
            if (ReadListFingerprint(line, listed)) {
                if (lines.Fingerprint) {
                    refusals.push_back(
                        LineLabel(number) + "a second fingerprint line (the first is line " +
                        std::to_string(lines.FingerprintLine) + "): one list at a time");
                    return false;
                }
                lines.Fingerprint = listed;
                lines.FingerprintLine = number;
                continue;
            }
            if (IsSilentLine(line))
                continue;
            lines.Columns = ListHeaderColumns(line);
            if (lines.Columns == 0) {
                refusals.push_back(LineLabel(number) + "not the header line of tarv /list");
                return false;
            }
            continue;
        }
        if (IsSilentLine(line))
            continue;
        lines.Areas.push_back({number, line});
    }
    if (lines.Columns == 0) {
        refusals.push_back(LineLabel(static_cast<int>(text.size()) + 1) +
                           "the input ends before the header line of tarv /list");
        return false;
    }
    return true;
}

}  // namespace tarv::editor
