// Text files read line by line (the response file), answering PC result
// codes (0 = success).
//
// A line ends at a line feed, a carriage return, or a carriage return and a
// line feed together, so files written on a PC read the same as files
// written here; a Ctrl-Z (character 26) ends the file, as it did there.
// Only regular files and pipes are opened: a directory or a device (a
// terminal, /dev/zero) gives 5. A pipe is opened without waiting for a
// writer; one that has none reads as empty, and one whose writer stays
// silent for the wait given to OpenTextFile is taken as ended.
#pragma once

#include <cstddef>
#include <string>

namespace tarv::platform {

struct TextFile {
    int Fd = -1;
    bool Pipe = false;
    // How long a pipe's silent writer is waited for before the file ends.
    int PipeWaitMs = 0;
    bool Ended = false;
    // The line read last was cut: its rest is skipped before the next one,
    // and only then, so that a caller that stops reading never waits for it.
    bool SkipRest = false;
    // A carriage return ended the last line: a line feed next belongs to it.
    bool AfterReturn = false;
    size_t Next = 0;
    size_t Filled = 0;
    char Buffer[4096];
};

// Opens name for reading; file.Fd is -1 on failure. A pipe whose writer
// stays silent for pipeWaitMs counts as ended there.
int OpenTextFile(const char* name, TextFile& file, int pipeWaitMs);

// atEnd := whether no line is left.
int TextFileAtEnd(TextFile& file, bool& atEnd);

// line := the next line without its end, at most keep characters of it; the
// rest of a longer line is skipped. At the end of the file line is empty.
int ReadTextLine(TextFile& file, std::string& line, size_t keep);

// Closes the file; one that is not open gives 103.
int CloseTextFile(TextFile& file);

}  // namespace tarv::platform
