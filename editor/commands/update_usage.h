// Why a command line for the single-area update cannot be carried out, as a
// line a person can act on, and the text a refused one ends with.
#pragma once

#include <string>

#include "editor/commands/command_line.h"

namespace tarv::editor {

// The area count is not known yet: the range of /a is not checked.
inline constexpr long AreasUnknown = -1;

// Empty when line names an area and a level the update can take; else the
// reason, starting "tarv: ". With areaCount known, an area past the last is
// refused too.
std::string UpdateUsageProblem(const CommandLine& line, long areaCount);

// The reason, then the short usage with the range of /a (haveTable false:
// there is no table here), lines joined by "\n", none at the end.
std::string RefusedUpdateText(const std::string& reason, long areaCount, bool haveTable);

}  // namespace tarv::editor
