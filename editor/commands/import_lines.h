// An import's input as lines: a byte-order mark at its start skipped,
// blank lines and '#' comment lines passed over, the header line required
// before the first area, and each line of an area kept with its number, so
// that every refusal names the line it is about.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/commands/area_import.h"

namespace tarv::editor {

// The longest line taken; a longer one cannot be /list's.
inline constexpr size_t ImportLineLimit = 4096;

struct ImportLine {
    int Number = 0;  // 1-based, as an editor counts the file's lines
    std::string Text;
};

struct ImportLines {
    // The header's columns: 8, or 7 for a list made before the rest column.
    size_t Columns = 0;
    // The fingerprint line before the header, when there is one.
    std::optional<ListedTable> Fingerprint;
    int FingerprintLine = 0;
    std::vector<ImportLine> Areas;
};

// Whether a line says nothing: blanks and tabs only, or a comment, its
// first other character a '#'.
bool IsSilentLine(const std::string& line);

// text's lines into lines, a line too long refused into refusals ("line 3:
// ..."); false, the refusal added, for an input without its header.
bool SortImportLines(const std::vector<std::string>& text, ImportLines& lines,
                     std::vector<std::string>& refusals);

}  // namespace tarv::editor
