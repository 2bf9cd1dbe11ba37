// Any bytes as a command tail, and as a response file: the switch lookups
// stay inside the tail, a found switch is spelled as asked for, and the
// response file's lines never take the tail past 255 characters or change
// what the command line itself said.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/short_string.h"
#include "editor/command_line.h"
#include "editor/response_file.h"

namespace {

using tarv::console::ShortString;
namespace editor = tarv::editor;

// The command line every lookup below reads.
editor::CommandLine commandLine;

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A found switch starts with "/" or "-" and then the name, in any case.
void CheckFound(const ShortString& name, bool takesValue) {
    const ShortString& tail = commandLine.Tail;
    int16_t at = editor::FindParam(commandLine, name, takesValue);
    if (at == 0)
        return;
    if (at < 1 || at + name.size() - 1 > tail.size())
        std::abort();
    if (tail[at - 1] != '/' && tail[at - 1] != '-')
        std::abort();
    for (int i = 1; i < name.size(); ++i) {
        char c = tail[at - 1 + i] == '-' ? '/' : tail[at - 1 + i];
        if (Upper(c) != Upper(name[i]))
            std::abort();
    }
}

// The values of the system's switches; every start position scans safely.
void CheckLookups() {
    for (const char* name : {"/a", "/s", "/cmdline", "/list"}) {
        CheckFound(name, true);
        CheckFound(name, false);
        ShortString text = editor::ParamText(commandLine, name);
        if (text.size() > commandLine.Tail.size())
            std::abort();
        editor::ParamNumber(commandLine, name);
        editor::TrimBlanks(text);
    }
    for (int16_t start = -2; start <= 258; ++start)
        editor::ScanValue(commandLine, start);
    editor::HasParameters(commandLine);
    editor::ListRequested(commandLine);
}

std::string ResponseFileName() {
    return "/tmp/tarv-fuzz-response-" + std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    commandLine.Tail = ShortString(bytes);
    CheckLookups();

    // The same bytes as the lines of a response file named by a tail.
    std::string name = ResponseFileName();
    if (FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ShortString tail(" /cmdline:\"" + name + "\" /a:3");
    commandLine.Tail = tail;
    editor::ReadResponseFile(commandLine);
    const ShortString& grown = commandLine.Tail;
    if (grown.size() < tail.size() || grown.view().substr(0, tail.size()) != tail.view())
        std::abort();
    CheckLookups();
    return 0;
}
