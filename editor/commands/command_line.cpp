/*
 * Builds the command tail from the program's arguments and looks switches up in it. A lookup runs
 * from FindParam, which gives the switch's position, through ScanValue, which copies the value
 * behind it, to ToNumber where a number is wanted. Positions are 1-based, which leaves 0 to mean
 * absent. The lookups work on Tail alone; the Arguments of a CommandLine are not read here.
 */
#include "editor/commands/command_line.h"

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/text.h"

namespace tarv::editor {

using platform::ShortString;

namespace {

bool EndsValue(char ch) {
    return ch == ' ' || ch == '-' || ch == '/';
}

bool IsQuote(char ch) {
    return ch == '"' || ch == '\'';
}

// Both spellings of a switch alike, in capitals.
ShortString SwitchForm(const ShortString& text) {
    // FindParam uses positions in this copy as positions in Tail, so the copy must keep every
    // character in its place.
    ShortString copy = platform::ToUpper(text);
    for (int i = 0; i < copy.size(); ++i) {
        if (copy[i] == '-')
            copy[i] = '/';
    }
    return copy;
}

// The value of digit ch in base, or -1.
int DigitValue(char ch, int base) {
    int value = -1;
    if (ch >= '0' && ch <= '9') {
        value = ch - '0';
    } else if (base == 16 && ch >= 'A' && ch <= 'F') {
        value = ch - 'A' + 10;
    } else if (base == 16 && ch >= 'a' && ch <= 'f') {
        value = ch - 'a' + 10;
    }
    return value;
}

// text as a signed 32-bit number; false when it is none.
bool ToNumber(const ShortString& text, int32_t& number) {
    int i = 0;
    int n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    }
    // A sign or "$" with no digit after it is no number, and neither is an empty text.
    if (i == n)
        return false;
    // One more than the largest value, which only a minus sign may reach.
    constexpr int64_t Limit = int64_t{1} << 31;
    int64_t value = 0;
    for (; i < n; ++i) {
        int digit = DigitValue(text[i], base);
        if (digit < 0)
            return false;
        value = value * base + digit;
        // Tested after every digit, so value stays far below what 64 bits hold, however long the
        // text is.
        if (value > Limit)
            return false;
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 and "$80000000"; "-2147483648" has turned negative by now and passes.
    if (value >= Limit)
        return false;
    number = static_cast<int32_t>(value);
    return true;
}

}  // namespace

// Joins the arguments as a PC command tail.
ShortString JoinCommandTail(int argc, char** argv) {
    ShortString tail;
    // Every argument gets a blank before it, the first included. The loop may run past TailLimit,
    // and the cut after it brings the tail back to 127 characters.
    for (int i = 1; i < argc && tail.size() <= TailLimit; ++i) {
        tail += ' ';
        tail += std::string_view(argv[i]);
    }
    tail.Cut(TailLimit);
    return tail;
}

// Blanks and control characters only separate words.
bool HasWords(const ShortString& text) {
    for (int i = 0; i < text.size(); ++i) {
        if (text.Byte(i) > ' ')
            return true;
    }
    return false;
}

// "/a" is not taken from the start of "/abc:1": the search goes on to a
// later occurrence.
int16_t FindParam(const CommandLine& line, const ShortString& name, bool takesValue) {
    if (line.Tail.empty() || name.empty())
        return 0;
    std::string copy = SwitchForm(line.Tail).str();
    std::string wanted = SwitchForm(name).str();
    size_t from = 0;
    for (;;) {
        size_t at = copy.find(wanted, from);
        if (at == std::string::npos)
            return 0;
        size_t after = at + wanted.size();
        // A switch at the very end counts even with takesValue; its value then starts behind the
        // tail, and ScanValue returns it as empty.
        bool counts = after == copy.size();
        if (!counts && takesValue)
            counts = copy[after] == ':' || copy[after] == '=';
        // "-" needs no test, because SwitchForm has turned it into "/".
        if (!counts && !takesValue)
            counts = copy[after] == ' ' || copy[after] == '/';
        if (counts)
            return static_cast<int16_t>(at + 1);
        from = at + 1;
    }
}

// A value whose first character is a blank, "-" or "/" is empty: "/a: 3" gives nothing.
ShortString ScanValue(const CommandLine& line, int16_t start) {
    ShortString value;
    int length = line.Tail.size();
    if (start < 1 || start > length || EndsValue(line.Tail[start - 1]))
        return value;
    bool quoted = false;
    for (int i = start; i <= length; ++i) {
        char ch = line.Tail[i - 1];
        if (IsQuote(ch)) {
            quoted = !quoted;
        } else {
            value += ch;
        }
        // Looks one character ahead, so the ending character is not copied. Inside quotes it does
        // not end the value: "a b" in quotes comes out whole, and an unclosed quote runs to the
        // end of the tail.
        if (i < length && EndsValue(line.Tail[i]) && !quoted)
            break;
    }
    return value;
}

ShortString ParamText(const CommandLine& line, const ShortString& name) {
    int16_t at = FindParam(line, name, true);
    if (at == 0)
        return ShortString();
    // Skips the name and its ":" or "=": in " /a:3" the switch is at 2, so the value starts at 2 +
    // 2 + 1 = 5.
    return ScanValue(line, static_cast<int16_t>(at + name.size() + 1));
}

// A result of 0 may also be a value of 0; ReadParamNumber tells the two apart.
int32_t ParamNumber(const CommandLine& line, const ShortString& name) {
    int32_t number = 0;
    return ReadParamNumber(line, name, number) ? number : 0;
}

bool ReadParamNumber(const CommandLine& line, const ShortString& name, int32_t& number) {
    int16_t at = FindParam(line, name, true);
    if (at == 0)
        return false;
    // ScanValue ends at "-", so a bare -5 arrives empty and gives false, while -5 in quotes is
    // read.
    return ToNumber(TrimBlanks(ScanValue(line, static_cast<int16_t>(at + name.size() + 1))),
                    number);
}

ShortString TrimBlanks(const ShortString& text) {
    std::string_view view = text.view();
    size_t first = view.find_first_not_of(' ');
    // Text of blanks only has no first character to cut from.
    if (first == std::string_view::npos)
        return ShortString();
    size_t last = view.find_last_not_of(' ');
    return ShortString(view.substr(first, last - first + 1));
}

bool HasParameters(const CommandLine& line) {
    return HasWords(line.Tail);
}

bool TailFits(int argc, char** argv) {
    size_t length = 0;
    // Counts one blank for each argument, as JoinCommandTail adds it: "/a:3" and "/s:20" make 5 +
    // 6 = 11.
    for (int i = 1; i < argc; ++i)
        length += 1 + std::string_view(argv[i]).size();
    return length <= static_cast<size_t>(TailLimit);
}

// No ScanValue here, so a leading minus sign is read without quotes.
bool ReadNumber(const ShortString& text, int32_t& number) {
    return ToNumber(TrimBlanks(text), number);
}

}  // namespace tarv::editor
