// Plain console text output at the cursor in the start colours, pauses,
// tones, and the end of the program.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarv::console {

// Writes text at the cursor in the terminal's own colours: a line feed moves
// to the next line (scrolling at the bottom), a carriage return to column 1,
// character 7 rings the bell. Without a terminal the text goes out plain.
void WriteConsoleText(std::string_view text);
void WriteConsoleLine(std::string_view text);

// The line the program ends with (a "Runtime error", a fatal message,
// "^C"): the screen shown as it stands, then text on a line of its own below
// everything on it, and the shell's prompt on the next. Nothing is drawn
// after it. Without a terminal, a plain line.
void WriteLastLine(std::string_view text);

// True when no screen is drawn: console text goes out as plain lines.
bool PlainConsole();

// One plain line on standard error, beside what standard output carries.
void WriteNoteLine(std::string_view text);

// For a run whose standard output is data for other programs: from now on
// nothing is drawn, even on a terminal, and console text goes plain to
// standard error. Called before StartScreen.
void KeepOutputForData();

// Shows the screen, then waits.
void Delay(int ms);

// Shows the screen, then sounds a tone for ms milliseconds.
void PlayTone(int hertz, int ms);

// Shows the screen, leaves the terminal as it was found, and ends the
// process with code.
[[noreturn]] void EndProgram(int code);

}  // namespace tarv::console
