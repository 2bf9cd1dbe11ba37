// The command line: the tail as passed at start with the lines of a
// response file, and the switch lookups in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/short_string.h"

namespace tarv::editor {

// The command line as the program was started with it: Tail holds the
// arguments joined by single blanks with one leading blank (at most 127
// characters), then a blank and each line of the /cmdline response file; at
// most 255 characters in all.
// Arguments holds the same switches one to an element, as the shell
// delivered them, and each response file line whole: the script commands
// read their values there, where nothing is cut. Cut is set when Tail could
// not hold all of them.
struct CommandLine {
    platform::ShortString Tail;
    std::vector<std::string> Arguments;
    int ArgumentCount = 0;  // how many of Arguments came from the program's arguments
    bool Cut = false;
    bool ArgumentsCut = false;  // the response file was too long to read whole
};

// The most the operating system passes after the program name.
inline constexpr int TailLimit = 127;

// True when the arguments make a tail of no more than TailLimit characters.
bool TailFits(int argc, char** argv);

// The command tail the program's arguments make.
platform::ShortString JoinCommandTail(int argc, char** argv);

// True when text holds a word: a run of characters above the blank.
bool HasWords(const platform::ShortString& text);

// The 1-based position in line.Tail of the switch ("/a": its "/" or "-"),
// 0 when absent. With takesValue the switch must be followed by ":" or "=",
// else by a blank, "/" or "-"; either way it may end line.Tail.
int16_t FindParam(const CommandLine& line, const platform::ShortString& name, bool takesValue);

// The value that begins at 1-based position start of line.Tail: up to a
// blank, "-" or "/" outside quotes; the quotes themselves are dropped.
platform::ShortString ScanValue(const CommandLine& line, int16_t start);

// The switch's value; empty when absent.
platform::ShortString ParamText(const CommandLine& line, const platform::ShortString& name);

// The switch's value as a signed 32-bit number (an optional sign, then
// decimal digits or "$" and hexadecimal digits); 0 when absent, not a
// number, or out of range.
int32_t ParamNumber(const CommandLine& line, const platform::ShortString& name);

// The switch's value read by ParamNumber's grammar into number; false when
// the switch is absent or its value is empty or no number (number then
// untouched).
bool ReadParamNumber(const CommandLine& line, const platform::ShortString& name, int32_t& number);

// text, without leading and trailing blanks, read by ParamNumber's grammar
// into number; false (number untouched) when it is none.
bool ReadNumber(const platform::ShortString& text, int32_t& number);

// text without leading and trailing blanks.
platform::ShortString TrimBlanks(const platform::ShortString& text);

// True when line.Tail holds a word.
bool HasParameters(const CommandLine& line);

}  // namespace tarv::editor
