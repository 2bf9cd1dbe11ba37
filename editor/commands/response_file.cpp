// The response file that /cmdline names: its lines go on the command tail.
#include "editor/commands/response_file.h"

#include <string>
#include <string_view>

#include "editor/commands/command_line.h"
#include "editor/commands/io_check.h"
#include "editor/store/io_places.h"
#include "platform/file_lookup.h"
#include "platform/result_codes.h"
#include "platform/text_file.h"

namespace tarv::editor {

using platform::ShortString;

namespace {

// The most of one response file line the tail takes.
constexpr size_t LineLimit = 255;
// The most of one line that is read: a longer one is no switch of tarv.
constexpr size_t ReadLimit = 65536;
// The most of a response file that is read for the script commands.
constexpr size_t ArgumentBytesLimit = size_t{1} << 20;

// Opens the response file by its name; a plain name that is not there is
// also looked for without regard to case, as the PC found it.
int OpenResponseFile(const std::string& name, platform::TextFile& file) {
    int result = platform::OpenTextFile(name.c_str(), file, PipeWriterSilenceMs);
    std::string found;
    if (result == platform::FileNotFound && name.find('/') == std::string::npos &&
        platform::FindFileCaseBlind(name.c_str(), found) && found != name) {
        result = platform::OpenTextFile(found.c_str(), file, PipeWriterSilenceMs);
    }
    return result;
}

}  // namespace

CommandLine InitCommandTail(int argc, char** argv) {
    CommandLine line;
    line.Tail = JoinCommandTail(argc, argv);
    for (int i = 1; i < argc; ++i)
        line.Arguments.emplace_back(argv[i]);
    line.ArgumentCount = static_cast<int>(line.Arguments.size());
    line.Cut = !TailFits(argc, argv);
    if (!ParamText(line, "/cmdline").empty())
        ReadResponseFile(line);
    return line;
}

// Reading stops at ArgumentBytesLimit: a file without end (a pipe fed for
// ever) is read no further, and what it held is refused as cut. Each line
// is also kept whole as one argument; a blank line holds none.
void ReadResponseFile(CommandLine& commandLine) {
    std::string name = ParamText(commandLine, "/cmdline").str();
    ShortString& tail = commandLine.Tail;
    platform::TextFile file;
    if (OpenResponseFile(name, file) != platform::FileOk)
        return;
    size_t taken = 0;
    while (taken < ArgumentBytesLimit) {
        bool atEnd = true;
        IoCheck(platform::TextFileAtEnd(file, atEnd), ResponseEndPlace, name);
        if (atEnd)
            break;
        std::string line;
        IoCheck(platform::ReadTextLine(file, line, ReadLimit), ResponseLinePlace, name);
        const std::string_view kept = std::string_view(line).substr(0, LineLimit);
        if (kept.size() < line.size() || tail.size() + 1 + kept.size() > ShortString::Capacity)
            commandLine.Cut = true;
        if (tail.size() < ShortString::Capacity) {
            tail += ' ';
            tail += kept;
        }
        taken += line.size() + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos)
            commandLine.Arguments.push_back(line.substr(first));
    }
    if (taken >= ArgumentBytesLimit)
        commandLine.ArgumentsCut = true;
    IoCheck(platform::CloseTextFile(file), ResponseClosePlace, name);
}

}  // namespace tarv::editor
