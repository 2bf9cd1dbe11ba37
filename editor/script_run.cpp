/*
 * Picks one script command from the switches and hands back its exit code. /check is tested first;
 * after it /import goes before /add, and /add before a plain /a selection.
 */
#include "editor/script_run.h"

#include "editor/script_append.h"
#include "editor/script_check.h"
#include "editor/script_output.h"
#include "editor/script_switches.h"
#include "editor/script_update.h"

namespace tarv::editor {

int RunScriptCommand() {
    ScriptSwitches switches = ReadScriptSwitches();
    if (switches.Check) {
        if (switches.Areas || switches.Add || switches.Import || AnyFieldSwitch(switches.Fields))
            return RefuseWithUsage({"/check takes no other switch"});
        return CheckWholeTable();
    }
    if (switches.Import)
        return ImportAreas(switches);
    if (switches.Add)
        return AddAreaFromSwitches(switches);
    if (switches.Areas)
        return UpdateSelectedAreas(switches);
    // Field switches alone end here, such as /d without /a.
    return RefuseWithUsage({"no area named: /a:N, /a:N..M, /a:N,M or /a:all, or /add"});
}

}  // namespace tarv::editor
