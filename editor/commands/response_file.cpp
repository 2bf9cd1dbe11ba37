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

// The most of one response file line that is taken.
constexpr size_t LineLimit = 255;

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
    CommandLine line{JoinCommandTail(argc, argv)};
    if (!ParamText(line, "/cmdline").empty())
        ReadResponseFile(line);
    return line;
}

// Reading stops once the tail is full: nothing later could be kept, and
// a file without end (a pipe fed for ever) is read no further.
void ReadResponseFile(CommandLine& commandLine) {
    std::string name = ParamText(commandLine, "/cmdline").str();
    ShortString& tail = commandLine.Tail;
    platform::TextFile file;
    if (OpenResponseFile(name, file) != platform::FileOk)
        return;
    while (tail.size() < ShortString::Capacity) {
        bool atEnd = true;
        IoCheck(platform::TextFileAtEnd(file, atEnd), ResponseEndPlace, name);
        if (atEnd)
            break;
        std::string line;
        IoCheck(platform::ReadTextLine(file, line, LineLimit), ResponseLinePlace, name);
        tail += ' ';
        tail += std::string_view(line);
    }
    IoCheck(platform::CloseTextFile(file), ResponseClosePlace, name);
}

}  // namespace tarv::editor
