#include "editor/commands/script_switches.h"

#include "editor/commands/area_selection.h"
#include "editor/commands/command_line.h"

namespace tarv::editor {

namespace {

std::optional<std::string> ValueOf(const CommandLine& line, const char* name) {
    if (FindParam(line, name, true) == 0)
        return std::nullopt;
    return ParamText(line, name).str();
}

bool Present(const CommandLine& line, const char* name) {
    return FindParam(line, name, false) != 0;
}

// "-" ends a value unquoted, so "/import:-" is read here: a lone dash is
// standard input.
std::optional<std::string> ImportName(const CommandLine& line) {
    int16_t at = FindParam(line, "/import", true);
    if (at == 0)
        return std::nullopt;
    int dash = at + 7;  // 0-based index of the character after the colon
    const ShortString& tail = line.Tail;
    if (dash < tail.size() && tail[dash] == '-' &&
        (dash + 1 == tail.size() || tail[dash + 1] == ' '))
        return std::string("/dev/stdin");
    std::string name = ParamText(line, "/import").str();
    return name == "-" ? std::string("/dev/stdin") : name;
}

}  // namespace

bool ScriptRequested(const CommandLine& line) {
    for (const char* name : {"/d", "/u", "/f", "/e", "/p", "/import"}) {
        if (FindParam(line, name, true) != 0)
            return true;
    }
    for (const char* name : {"/add", "/n", "/check"}) {
        if (Present(line, name))
            return true;
    }
    std::optional<std::string> areas = ValueOf(line, "/a");
    return areas && IsManyAreaForm(*areas);
}

ScriptSwitches ReadScriptSwitches(const CommandLine& line) {
    ScriptSwitches switches;
    switches.Areas = ValueOf(line, "/a");
    FieldRequest& fields = switches.Fields;
    fields.HasSecurity = FindParam(line, "/s", true) != 0;
    fields.SecurityReadable = ReadParamNumber(line, "/s", fields.Security);
    fields.Download = ValueOf(line, "/d");
    fields.Upload = ValueOf(line, "/u");
    fields.Description = ValueOf(line, "/f");
    for (const FieldSpec& flag : Fields()) {
        if (flag.Kind == FieldKind::Flag)
            fields.*flag.Given = ValueOf(line, (std::string("/") + flag.Switch).c_str());
    }
    switches.Add = Present(line, "/add");
    switches.DryRun = Present(line, "/n");
    switches.Check = Present(line, "/check");
    switches.Import = ImportName(line);
    return switches;
}

bool AnyFieldSwitch(const FieldRequest& request) {
    return request.HasSecurity || request.Download || request.Upload || request.Description ||
           AnyFlagGiven(request);
}

}  // namespace tarv::editor
