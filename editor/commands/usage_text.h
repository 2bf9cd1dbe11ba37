// What the program says about its own use: the usage with the range of /a,
// and the version.
#pragma once

#include <string>

namespace tarv::editor {

// The forms of the command line, one per line, then a last line with the
// range of /a for a table of areaCount areas, or, when haveTable is false,
// that there is no table here. Lines are joined by "\n", with none at the
// end. withScripts adds what the switches take and how a negative level is
// quoted; without it, a line pointing to --help and the manual.
std::string UsageText(long areaCount, bool haveTable, bool withScripts = false);

// "tarv " and the version: the project's, and git's description of the
// checkout it was built from, when it was built from one.
std::string VersionText();

}  // namespace tarv::editor
