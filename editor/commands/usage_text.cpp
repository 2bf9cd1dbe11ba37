#include "editor/commands/usage_text.h"

#include <string>

#include "editor/commands/build_version.h"
#include "editor/fields/field_table.h"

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
// The notes on the script switches, one paragraph around the fields'
// letters and switches, filled to the width of the usage.
constexpr int NotesWidth = 79;
constexpr const char* AreasNote =
    "AREAS: N, N..M, N,M,..., all, or X=VALUE: the areas whose field X";
constexpr const char* ValueNote = "holds VALUE, a text's start with * ('/a:d=C:\\OLD\\*'). FIELD:";
constexpr const char* SwitchNotes =
    "A value is its whole argument. /n or --dry-run: show, change nothing (/n:json: as JSON). /v "
    "or --verbose: show "
    "what was changed.";
constexpr const char* MoreNote = "tarv --help tells each switch's values; man tarv tells all.\n";
constexpr const char* QuotingNote =
    "LEVEL is a number, decimal or $ and hexadecimal; quote a negative one twice,\n"
    "for tarv and for the shell: tarv /a:3 '/s:\"-5\"'\n";

// Words joined by blanks, a line broken before a word that would pass the
// width.
std::string Filled(const std::string& text) {
    std::string out;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(NotesWidth)) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return line.empty() ? out : out + line + "\n";
}

// The field letters of /a:X=VALUE and the field switches, from the field
// table.
std::string ScriptNotes() {
    std::string letters;
    std::string switches;
    for (const FieldSpec* field : SwitchOrder()) {
        letters += (letters.empty() ? "" : " ") + std::string(1, field->Switch);
        switches += std::string(" /") + field->Switch + ":" + field->UsageValue;
    }
    return Filled(std::string(AreasNote) + " (" + letters + ") " + ValueNote + switches + ". " +
                  SwitchNotes);
}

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
        text += ScriptNotes();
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
