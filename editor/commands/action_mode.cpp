#include "editor/commands/action_mode.h"

#include "editor/commands/argument_reading.h"
#include "editor/commands/script_switches.h"

namespace tarv::editor {

// A list, a check or a dry run reads as a record read does; an update
// writes under the write's mode from the count on; the browse screen, an
// added area and an import count as readers and open for their writes when
// they come to them.
ShareMode CountModeFor(const CommandLine& line, const AreaTable& table) {
    if (ListRequested(line))
        return table.WholeReadMode;
    if (ScriptRequested(line)) {
        const ScriptSwitches switches = ReadScriptSwitches(line);
        if (switches.Check)
            return table.WholeReadMode;
        if (switches.Import || switches.Add || !switches.Areas)
            return table.ReadMode;
        // A dry run opens as the real run does: the same holders waited for,
        // the same refusal of a table that cannot be written.
        return table.WriteMode;
    }
    return HasParameters(line) ? table.WriteMode : table.ReadMode;
}

}  // namespace tarv::editor
