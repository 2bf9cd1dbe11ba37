#include "editor/usage_text.h"

#include <string>

#include "editor/build_version.h"

namespace tarv::editor {

namespace {

// Every line fits a line of 80 columns, and the quoting line shows the two
// levels a negative value needs: one for tarv, one for the shell.
constexpr const char* UsageForms =
    "Usage: tarv                    browse and edit TARVREA.DAT in this directory\n"
    "       tarv /a:AREA /s:LEVEL [/cmdline:FILE]\n"
    "                               set the security level of one area\n"
    "       tarv /list              print the table as tab-separated text\n"
    "       tarv --help | --version\n"
    "LEVEL is a number, decimal or $ and hexadecimal; quote a negative one twice,\n"
    "for tarv and for the shell: tarv /a:3 '/s:\"-5\"'\n";

// The missing table is tested first, so areaCount matters only when haveTable is true. A count of
// 1 gets its own wording; 12 gives "AREA is 1 to 12".
std::string RangeLine(long areaCount, bool haveTable) {
    if (!haveTable)
        return "There is no TARVREA.DAT in this directory, so no AREA to name.";
    if (areaCount == 0)
        return "There is no area in TARVREA.DAT yet, so no AREA to name.";
    if (areaCount == 1)
        return "AREA is 1";
    return "AREA is 1 to " + std::to_string(areaCount);
}

}  // namespace

std::string UsageText(long areaCount, bool haveTable) {
    return UsageForms + RangeLine(areaCount, haveTable);
}

std::string VersionText() {
    std::string text = std::string("tarv ") + ProjectVersion();
    // An empty checkout string leaves out the whole bracketed part.
    if (ProjectCheckout()[0] != '\0')
        text += std::string(" (git ") + ProjectCheckout() + ")";
    return text;
}

}  // namespace tarv::editor
