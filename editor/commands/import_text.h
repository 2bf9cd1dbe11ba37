// An import's input read whole, as its lines, before the table is opened:
// what tells a JSON document from a tab-separated list is in the text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarv::editor {

// The most bytes an import's input may hold: a JSON list of the most areas
// with every hidden byte of each is well below it.
inline constexpr size_t ImportTextLimit = 64u << 20;

// The file name (standard input for "/dev/stdin", ended when its writer
// stays silent for ten seconds) into lines; false, with one line said on
// standard error starting with label, when it cannot be read or holds more
// than ImportTextLimit bytes.
bool ReadImportText(const std::string& name, const std::string& label,
                    std::vector<std::string>& lines);

}  // namespace tarv::editor
