#include "editor/commands/update_usage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/commands/usage_text.h"
#include "editor/fields/field_table.h"

namespace tarv::editor {

namespace {

// The switches of every form of the command line beside the fields' own
// (Fields()), without their "/".
constexpr const char* KnownSwitches[] = {"a",     "cmdline", "list", "add", "n",      "import",
                                         "check", "h",       "help", "v",   "version"};

char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The words of the tail, split at blanks.
std::vector<std::string> Words(const platform::ShortString& tail) {
    std::vector<std::string> words;
    std::string word;
    for (int i = 0; i <= tail.size(); ++i) {
        const char ch = i < tail.size() ? tail[i] : ' ';
        if (static_cast<unsigned char>(ch) <= ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    return words;
}

// The name of each switch a word holds ("/a:3/s:20" holds a and s), in
// lower case; a word that is no switch at all gives none.
std::vector<std::string> SwitchNames(const std::string& word) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at < word.size() && (word[at] == '/' || word[at] == '-')) {
        size_t start = at;
        while (start < word.size() && (word[start] == '/' || word[start] == '-'))
            ++start;
        size_t end = start;
        while (end < word.size() && word[end] != ':' && word[end] != '=' && word[end] != '/' &&
               word[end] != '-')
            ++end;
        std::string name;
        for (size_t i = start; i < end; ++i)
            name += Lower(word[i]);
        names.push_back(name);
        // A value runs to the next switch; quotes keep a "/" or "-" in it.
        bool quoted = false;
        at = end;
        if (at < word.size() && (word[at] == ':' || word[at] == '=')) {
            for (++at; at < word.size(); ++at) {
                if (word[at] == '"' || word[at] == '\'')
                    quoted = !quoted;
                else if (!quoted && (word[at] == '/' || word[at] == '-'))
                    break;
            }
        }
    }
    return names;
}

bool Known(const std::string& name) {
    for (const FieldSpec& field : Fields()) {
        if (name.size() == 1 && name[0] == field.Switch)
            return true;
    }
    for (const char* known : KnownSwitches) {
        if (name == known)
            return true;
    }
    return false;
}

// Edits (insert, delete, change, swap of neighbours) from a to b.
size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t change = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            size_t best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[i - 2][j - 2] + 1);
            d[i][j] = best;
        }
    }
    return d[a.size()][b.size()];
}

// The first word that names a switch tarv does not know, or that is no
// switch at all; empty when there is none.
std::string UnknownWord(const CommandLine& line) {
    for (const std::string& word : Words(line.Tail)) {
        std::vector<std::string> names = SwitchNames(word);
        if (names.empty())
            return word;
        if (names.size() == 1 && names[0].empty())
            return word;
        for (const std::string& name : names) {
            if (!Known(name))
                return word;
        }
    }
    return "";
}

// A word that is nearly --help or --version says which it was meant to be.
std::string Suggestion(const std::string& word) {
    std::vector<std::string> names = SwitchNames(word);
    if (names.size() != 1 || names[0].size() < 3)
        return "";
    for (const char* meant : {"help", "version"}) {
        if (Distance(names[0], meant) <= 2)
            return std::string(" (did you mean --") + meant + "?)";
    }
    return "";
}

// The word of the tail that holds the switch at 1-based position at.
std::string WordAt(const CommandLine& line, int16_t at) {
    std::string_view tail = line.Tail.view();
    size_t start = static_cast<size_t>(at - 1);
    size_t end = tail.find(' ', start);
    return std::string(tail.substr(start, end == std::string_view::npos ? end : end - start));
}

// What was typed, as the reason shows it: a byte a terminal would act on,
// or one outside ASCII, as "?".
std::string Shown(const std::string& word) {
    std::string shown = word;
    for (char& ch : shown) {
        if (ch < ' ' || ch > '~')
            ch = '?';
    }
    return shown;
}

std::string AreasHeld(long count) {
    if (count == 0)
        return "TARVREA.DAT holds no area";
    if (count == 1)
        return "TARVREA.DAT holds 1 area";
    return "TARVREA.DAT holds " + std::to_string(count) + " areas";
}

std::string LevelProblem(const CommandLine& line, int32_t area) {
    int32_t level = 0;
    if (ReadParamNumber(line, "/s", level))
        return "";
    const int16_t at = FindParam(line, "/s", true);
    if (at == 0) {
        if (FindParam(line, "/s", false) != 0)
            return "tarv: /s takes its level after a colon: /s:LEVEL";
        std::string unknown = UnknownWord(line);
        if (!unknown.empty())
            return "tarv: no level given: " + Shown(unknown) +
                   " is no switch of tarv; the level is /s:LEVEL";
        return "tarv: no level given for area " + std::to_string(area) + ": add /s:LEVEL";
    }
    // The value ends at an unquoted "-": a negative level must be quoted.
    const int dash = at + 2;  // 0-based index of the character after the colon
    if (dash < line.Tail.size() && line.Tail[dash] == '-')
        return "tarv: a negative level is quoted twice, for tarv and for the shell: '/s:\"" +
               Shown(WordAt(line, at).substr(3)) + "\"'";
    return "tarv: " + Shown(WordAt(line, at)) +
           " holds no level: LEVEL is a number, decimal or $ and hexadecimal";
}

bool EndsValue(char ch) {
    return ch == ' ' || ch == '-' || ch == '/';
}

// The 0-based end of the value that starts at 0-based start, as ScanValue
// reads it: quotes toggle, a blank, "-" or "/" outside them ends it.
size_t ValueEnd(const std::string_view tail, size_t start) {
    if (start >= tail.size() || EndsValue(tail[start]))
        return start;
    bool quoted = false;
    size_t i = start;
    for (; i < tail.size(); ++i) {
        if (tail[i] == '"' || tail[i] == '\'')
            quoted = !quoted;
        if (i + 1 < tail.size() && EndsValue(tail[i + 1]) && !quoted)
            break;
    }
    return i < tail.size() ? i + 1 : i;
}

// The length of the tail the program's own arguments make; the response
// file's lines follow it.
size_t CommandPart(const CommandLine& line) {
    size_t length = 0;
    for (int i = 0; i < line.ArgumentCount && i < static_cast<int>(line.Arguments.size()); ++i)
        length += 1 + line.Arguments[i].size();
    return length;
}

// Every piece of the tail read as the update reads it: only /a, /s and
// /cmdline, each with its value, each once on the command line and once in
// the response file (where the command line's comes first and wins), and
// each where FindParam finds it. Empty when that holds.
std::string TailProblem(const CommandLine& line) {
    if (line.Cut)
        return "tarv: the command line is longer than the update can take whole (127 "
               "characters, 255 with the response file); nothing is cut: name fewer areas "
               "per run";
    const std::string_view tail = line.Tail.view();
    const size_t commandPart = CommandPart(line);
    std::vector<std::string> seen;
    size_t i = 0;
    while (i < tail.size()) {
        if (static_cast<unsigned char>(tail[i]) <= ' ') {
            ++i;
            continue;
        }
        const size_t wordEnd = std::min(tail.find(' ', i), tail.size());
        const std::string word(tail.substr(i, wordEnd - i));
        if (tail[i] != '/' && tail[i] != '-')
            return "tarv: " + Shown(word) + " is no switch: switches start with / or -";
        size_t end = i + 1;
        while (end < tail.size() && tail[end] != ':' && tail[end] != '=' && !EndsValue(tail[end]) &&
               static_cast<unsigned char>(tail[end]) > ' ')
            ++end;
        std::string name;
        for (size_t k = i + 1; k < end; ++k)
            name += Lower(tail[k]);
        if (name != "a" && name != "s" && name != "cmdline") {
            std::string piece(tail.substr(i, end - i));
            if (end < tail.size() && (tail[end] == ':' || tail[end] == '='))
                piece = word;
            if (name.empty() && word.size() > 2 && word[1] == '-')
                piece = word;
            else if (name.empty())
                return "tarv: " + Shown(word) + " is no switch: switches start with / or -";
            if (FindParam(line, "/a", true) != 0 && FindParam(line, "/s", false) == 0 &&
                FindParam(line, "/s", true) == 0)
                return "tarv: no level given: " + Shown(piece) +
                       " is no switch of tarv; the level is /s:LEVEL";
            return "tarv: unknown switch " + Shown(piece) + Suggestion(piece);
        }
        if (end >= tail.size() || (tail[end] != ':' && tail[end] != '=')) {
            if (name == "s")
                return "tarv: /s takes its level after a colon: /s:LEVEL";
            return "tarv: /" + name + " takes its value after a colon: /" + name +
                   (name == "a" ? ":AREA" : ":FILE");
        }
        const size_t valueEnd = ValueEnd(tail, end + 1);
        if (valueEnd == end + 1 && valueEnd < tail.size() && tail[valueEnd] == '-') {
            const std::string rest(
                tail.substr(valueEnd, std::min(tail.find(' ', valueEnd), tail.size()) - valueEnd));
            if (name == "s")
                return "tarv: a negative level is quoted twice, for tarv and for the shell: "
                       "'/s:\"" +
                       Shown(rest) + "\"'";
            return "tarv: " + Shown(word) + " names no area: AREA is a number from 1";
        }
        const bool onCommandLine = i < commandPart;
        const std::string key = name + (onCommandLine ? "" : " file");
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            return "tarv: /" + name + " is given twice" +
                   (onCommandLine ? "" : " in the response file") + "; give it once";
        seen.push_back(key);
        const bool shadowed =
            !onCommandLine && std::find(seen.begin(), seen.end(), name) != seen.end();
        if (!shadowed &&
            FindParam(line, platform::ShortString("/" + name), true) != static_cast<int16_t>(i + 1))
            return "tarv: /" + name +
                   ": stands inside a quoted value, where the update would take it for the "
                   "switch; nothing is changed";
        i = valueEnd;
    }
    return "";
}

}  // namespace

std::string UpdateUsageProblem(const CommandLine& line, long areaCount) {
    const std::string tailProblem = TailProblem(line);
    if (!tailProblem.empty())
        return tailProblem;
    const int16_t at = FindParam(line, "/a", true);
    if (at == 0) {
        std::string unknown = UnknownWord(line);
        if (!unknown.empty() && SwitchNames(unknown).empty())
            return "tarv: " + Shown(unknown) + " is no switch: switches start with / or -";
        if (!unknown.empty())
            return "tarv: unknown switch " + Shown(unknown) + Suggestion(unknown);
        return "tarv: no area named: the update needs /a:AREA and /s:LEVEL";
    }
    int32_t area = 0;
    if (!ReadParamNumber(line, "/a", area))
        return "tarv: " + Shown(WordAt(line, at)) + " names no area: AREA is a number";
    if (area < 1)
        return "tarv: there is no area " + std::to_string(area) + ": areas count from 1";
    if (areaCount != AreasUnknown && area > areaCount)
        return "tarv: there is no area " + std::to_string(area) + ": " + AreasHeld(areaCount);
    return LevelProblem(line, area);
}

std::string RefusedUpdateText(const std::string& reason, long areaCount, bool haveTable) {
    return reason + "\n" + UsageText(areaCount < 0 ? 0 : areaCount, haveTable);
}

}  // namespace tarv::editor
