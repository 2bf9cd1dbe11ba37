// Which areas a script names with /a: one number, a range, a list or all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarv::editor {

// areas := the 1-based numbers text names, ascending, each once: "N",
// "N..M", "N,M,..." (ranges allowed in the list) or "all" (any case), each
// number 1 to areaCount. False with why set for an area outside the table,
// an empty range (M below N), or a malformed text; areas is then empty.
bool ParseAreaSelection(std::string_view text, int areaCount, std::vector<int>& areas,
                        std::string& why);

// True when text is more than a single area number: a range, a list or all.
bool IsManyAreaForm(std::string_view text);

}  // namespace tarv::editor
