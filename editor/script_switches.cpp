/*
 * Reads the command tail into one ScriptSwitches value and tells whether the tail asks for a
 * script at all. Both go through FindParam, where 0 means not found. Nothing is judged here beyond
 * that: an unreadable number is only recorded.
 */
#include "editor/script_switches.h"

#include "editor/area_selection.h"
#include "editor/command_line.h"

namespace tarv::editor {

namespace {

// Keeps a switch that was not found (no value) apart from one whose text is empty.
std::optional<std::string> ValueOf(const char* name) {
    if (FindParam(name, true) == 0)
        return std::nullopt;
    return ParamText(name).str();
}

bool Present(const char* name) {
    return FindParam(name, false) != 0;
}

// "-" ends a value unquoted, so "/import:-" is read here: a lone dash is
// standard input.
std::optional<std::string> ImportName() {
    int16_t at = FindParam("/import", true);
    if (at == 0)
        return std::nullopt;
    // With the tail "/import:-", at is 1 and dash is 8, the index of the dash.
    int dash = at + 7;  // 0-based index of the character after the colon
    const ShortString& tail = CommandTail;
    if (dash < tail.size() && tail[dash] == '-' &&
        (dash + 1 == tail.size() || tail[dash + 1] == ' '))
        return std::string("/dev/stdin");
    std::string name = ParamText("/import").str();
    return name == "-" ? std::string("/dev/stdin") : name;
}

}  // namespace

bool ScriptRequested() {
    for (const char* name : {"/d", "/u", "/f", "/e", "/p", "/import"}) {
        if (FindParam(name, true) != 0)
            return true;
    }
    for (const char* name : {"/add", "/n", "/check"}) {
        if (Present(name))
            return true;
    }
    // /a counts only when its value is a many-area form, and /s, in neither list above, does not
    // count by itself.
    std::optional<std::string> areas = ValueOf("/a");
    return areas && IsManyAreaForm(*areas);
}

ScriptSwitches ReadScriptSwitches() {
    ScriptSwitches switches;
    switches.Areas = ValueOf("/a");
    FieldRequest& fields = switches.Fields;
    // Kept apart from SecurityReadable so that a /s with an unreadable number still counts as
    // given.
    fields.HasSecurity = FindParam("/s", true) != 0;
    fields.SecurityReadable = ReadParamNumber("/s", fields.Security);
    fields.Download = ValueOf("/d");
    fields.Upload = ValueOf("/u");
    fields.Description = ValueOf("/f");
    fields.AccessEqual = ValueOf("/e");
    fields.Preview = ValueOf("/p");
    switches.Add = Present("/add");
    switches.DryRun = Present("/n");
    switches.Check = Present("/check");
    switches.Import = ImportName();
    return switches;
}

bool AnyFieldSwitch(const FieldRequest& request) {
    return request.HasSecurity || request.Download || request.Upload || request.Description ||
           request.AccessEqual || request.Preview;
}

}  // namespace tarv::editor
