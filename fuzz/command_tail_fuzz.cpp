// Any bytes as a command tail, and as a response file: the switch lookups
// stay inside the tail, a found switch is spelled as asked for, and the
// response file's lines never take the tail past 255 characters or change
// what the command line itself said. The script switches read from it name
// only areas of the table, each once, and values the record can hold; and
// the bytes as an import line, once taken, list and read back the same, as
// a new area and as a restored record; any record comes back from its list.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/commands/area_import.h"
#include "editor/commands/area_list.h"
#include "editor/commands/area_selection.h"
#include "editor/commands/argument_reading.h"
#include "editor/commands/command_line.h"
#include "editor/commands/response_file.h"
#include "editor/commands/script_switches.h"
#include "editor/commands/update_usage.h"
#include "editor/fields/field_switches.h"
#include "editor/fields/listed_record.h"
#include "platform/short_string.h"

namespace {

using tarv::platform::ShortString;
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

// Paths on drive C: pass, without a look at the disk.
bool OnDriveC(const ShortString& path) {
    return path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':';
}

constexpr int TableAreas = 20;

void CheckScriptSwitches() {
    editor::ScriptRequested(commandLine);
    editor::ScriptSwitches switches = editor::ReadScriptSwitches(commandLine);
    if (switches.Areas) {
        std::vector<int> areas;
        std::string why;
        if (editor::ParseAreaSelection(*switches.Areas, TableAreas, areas, why)) {
            if (areas.empty())
                std::abort();
            for (size_t i = 0; i < areas.size(); ++i) {
                if (areas[i] < 1 || areas[i] > TableAreas || (i > 0 && areas[i] <= areas[i - 1]))
                    std::abort();
            }
        } else if (!areas.empty() || why.empty()) {
            std::abort();
        }
    }
    editor::FieldChanges changes;
    std::vector<std::string> refusals;
    if (editor::CheckFieldRequest(switches.Fields, OnDriveC, changes, refusals) != refusals.empty())
        std::abort();
    if (changes.Description && (changes.Description->empty() || changes.Description->size() > 40))
        std::abort();
    for (const auto& path : {changes.Download, changes.Upload}) {
        if (path && (path->size() > 51 || !OnDriveC(*path)))
            std::abort();
    }
}

// A line taken in is listed as the same line, and read back into the same
// record: as a new area and as a restored one.
void CheckImportLine(const std::string& bytes) {
    for (editor::ImportUse use : {editor::ImportUse::Append, editor::ImportUse::Restore}) {
        editor::ImportedArea area;
        std::string why;
        if (!editor::ParseImportLine(bytes, 8, use, 1, OnDriveC, area, why))
            continue;
        const editor::AreaRecord record = use == editor::ImportUse::Append
                                              ? editor::NewAreaRecord(nullptr, area)
                                              : editor::RecordFromListed(area.Listed);
        std::string line = editor::AreaListLine(1, record);
        line.pop_back();
        editor::ImportedArea again;
        if (!editor::ParseImportLine(line, 8, use, 1, OnDriveC, again, why))
            std::abort();
        const editor::AreaRecord second = use == editor::ImportUse::Append
                                              ? editor::NewAreaRecord(nullptr, again)
                                              : editor::RecordFromListed(again.Listed);
        if (std::memcmp(record.Bytes, second.Bytes, sizeof record.Bytes) != 0)
            std::abort();
    }
}

// Any 256 bytes come back from their listed record, and a fingerprint line
// read is the line the list writes.
void CheckListedRecord(const std::string& bytes) {
    editor::AreaRecord record{};
    std::memcpy(record.Bytes, bytes.data(), std::min(bytes.size(), sizeof record.Bytes));
    const editor::AreaRecord back = editor::RecordFromListed(editor::ListRecord(record));
    if (std::memcmp(record.Bytes, back.Bytes, sizeof record.Bytes) != 0)
        std::abort();
    editor::ListedTable listed;
    if (editor::ReadListFingerprint(bytes, listed)) {
        std::string line = bytes;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (editor::ListFingerprint(listed.Name, listed.Areas, listed.Checksum) != line + "\n")
            std::abort();
    }
}

// The values of the system's switches; every start position scans safely.
void CheckLookups() {
    CheckScriptSwitches();
    for (const char* name : {"/a", "/s", "/cmdline", "/list", "/d", "/u", "/f", "/e", "/p",
                             "/import", "/add", "/n", "/check", "/replace"}) {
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

// The reason a refused update gives is one line of printable ASCII, whatever
// was typed: it goes to a terminal.
void CheckUsageProblem() {
    for (long count : {editor::AreasUnknown, 0L, static_cast<long>(TableAreas)}) {
        std::string reason = editor::UpdateUsageProblem(commandLine, count);
        if (!reason.empty() && reason.rfind("tarv: ", 0) != 0)
            std::abort();
        for (char c : reason) {
            if (c < ' ' || c > '~')
                std::abort();
        }
    }
}

// The bytes as the shell would pass them: the tail, and its words as the
// program's arguments. Each input starts from an empty command line, so
// nothing one input's response file added is read again by the next.
void TakeAsCommandLine(const std::string& bytes) {
    commandLine = editor::CommandLine{};
    commandLine.Tail = ShortString(bytes);
    size_t from = 0;
    while (from < bytes.size()) {
        const size_t start = bytes.find_first_not_of(' ', from);
        if (start == std::string::npos)
            break;
        const size_t end = bytes.find(' ', start);
        commandLine.Arguments.push_back(bytes.substr(start, end - start));
        from = end == std::string::npos ? bytes.size() : end;
    }
    commandLine.ArgumentCount = static_cast<int>(commandLine.Arguments.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TakeAsCommandLine(bytes);
    CheckLookups();
    CheckUsageProblem();
    CheckImportLine(bytes);
    CheckListedRecord(bytes);

    // The same bytes as the lines of a response file named by a tail.
    std::string name = ResponseFileName();
    if (FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ShortString tail(" /cmdline:\"" + name + "\" /a:3");
    commandLine = editor::CommandLine{};
    commandLine.Tail = tail;
    editor::ReadResponseFile(commandLine);
    const ShortString& grown = commandLine.Tail;
    if (grown.size() < tail.size() || grown.view().substr(0, tail.size()) != tail.view())
        std::abort();
    CheckLookups();
    return 0;
}
