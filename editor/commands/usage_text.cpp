#include "editor/commands/usage_text.h"

#include <string>

#include "editor/commands/build_version.h"

namespace tarv::editor {

namespace {

// Every line fits a line of 80 columns, and the quoting line shows the two
// levels a negative value needs: one for tarv, one for the shell. A refused
// single-area update ends with the short form: every form, no notes.
constexpr const char* UsageHead =
    "Usage: tarv                    browse and edit TARVREA.DAT in this directory\n"
    "       tarv /a:AREA /s:LEVEL [/cmdline:FILE]\n"
    "                               set the security level of one area\n";
constexpr const char* ScriptForms =
    "       tarv /a:AREAS FIELD... [/n] [/v]   change fields of many areas\n"
    "       tarv /add /d:PATH /u:PATH /f:TEXT /s:LEVEL [/n]   add an area\n"
    "       tarv /import:FILE [/n]  add the areas of a /list file (- for stdin)\n"
    "       tarv /import:FILE /replace [/n]  make the table what a /list file says\n"
    "       tarv /check             report problems in the table\n";
constexpr const char* UsageTail =
    "       tarv /list[:json]       print the table as tab-separated text or JSON\n"
    "       tarv --help | --version\n";
constexpr const char* ScriptNotes =
    "AREAS: N, N..M, N,M,..., all, or X=VALUE: the areas whose field X (s d u f e p)\n"
    "holds VALUE, a text's start with * ('/a:d=C:\\OLD\\*'). FIELD: /s:LEVEL /d:PATH\n"
    "/u:PATH /f:TEXT /e:yes|no (access equal) /p:yes|no (preview). A value is its\n"
    "whole argument. /n or --dry-run: show, change nothing (/n:json: as JSON). /v or\n"
    "--verbose: show what was changed.\n";
constexpr const char* MoreNote = "tarv --help tells each switch's values; man tarv tells all.\n";
constexpr const char* QuotingNote =
    "LEVEL is a number, decimal or $ and hexadecimal; quote a negative one twice,\n"
    "for tarv and for the shell: tarv /a:3 '/s:\"-5\"'\n";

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

std::string UsageText(long areaCount, bool haveTable, bool withScripts) {
    std::string text = UsageHead;
    text += ScriptForms;
    text += UsageTail;
    if (withScripts) {
        text += ScriptNotes;
        text += QuotingNote;
    } else {
        text += MoreNote;
    }
    return text + RangeLine(areaCount, haveTable);
}

std::string VersionText() {
    std::string text = std::string("tarv ") + ProjectVersion();
    if (ProjectCheckout()[0] != '\0')
        text += std::string(" (git ") + ProjectCheckout() + ")";
    return text;
}

}  // namespace tarv::editor
