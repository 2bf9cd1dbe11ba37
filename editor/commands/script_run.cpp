/*
 * Picks one script command out of the parsed switches, runs it and hands back its exit code. The
 * first test that applies wins, in the order check, import, add, area selection, and a tail that
 * fits none of them is refused with the usage.
 */
#include "editor/commands/script_run.h"

#include "editor/commands/argument_reading.h"
#include "editor/commands/script_append.h"
#include "editor/commands/script_check.h"
#include "editor/commands/script_output.h"
#include "editor/commands/script_switches.h"
#include "editor/commands/script_update.h"

namespace tarv::editor {

ImportInput ReadScriptInput(const CommandLine& line) {
    return ReadImportInput(ReadScriptSwitches(line));
}

int RunScriptCommand(const CommandLine& line, AreaTable& table, const ImportInput& input) {
    ScriptSwitches switches = ReadScriptSwitches(line);
    if (switches.Check) {
        if (switches.Areas || switches.Add || switches.Import || AnyFieldSwitch(switches.Fields))
            return RefuseWithUsage(table, {"/check takes no other switch"});
        return CheckWholeTable(table);
    }
    // Tested before /add and /a, so a tail that also holds those still goes to ImportAreas.
    if (switches.Import)
        return ImportAreas(table, switches, input);
    if (switches.Add)
        return AddAreaFromSwitches(table, switches);
    if (switches.Areas)
        return UpdateSelectedAreas(table, switches);
    return RefuseWithUsage(table, {"no area named: /a:N, /a:N..M, /a:N,M or /a:all, or /add"});
}

}  // namespace tarv::editor
