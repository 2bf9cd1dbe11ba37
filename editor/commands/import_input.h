// What an import read before the table is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/commands/area_import.h"

namespace tarv::editor {

// Taken when the switches allow an import and the input was read; Refusal,
// when not 0, the exit code of an input refused (its messages said). The
// fingerprint line of the list, when it had one, and its line number.
struct ImportInput {
    bool Taken = false;
    int Refusal = 0;
    std::string Label;
    std::vector<ImportedArea> Areas;
    std::optional<ListedTable> Fingerprint;
    int FingerprintLine = 0;
    // The input was JSON: its fingerprint is members, not a line.
    bool Json = false;
};

}  // namespace tarv::editor
