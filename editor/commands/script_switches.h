// The switches of the script commands, as the arguments gave them.
#pragma once

#include <optional>
#include <string>

#include "editor/fields/field_switches.h"

namespace tarv::editor {

struct ScriptSwitches {
    std::optional<std::string> Areas;  // the value of /a
    FieldRequest Fields;
    bool Add = false;
    bool DryRun = false;
    // /n:json: the dry run's lines as one JSON array.
    bool DryRunJson = false;
    bool Verbose = false;  // /v: a real run says what it did as the dry run would
    bool Check = false;
    std::optional<std::string> Import;  // the file name; "/dev/stdin" for "-"
    bool Replace = false;               // /import makes the table what the file lists
    bool List = false;
    // /list:json: the table as JSON.
    bool ListJson = false;
};

// True when request names any field switch.
bool AnyFieldSwitch(const FieldRequest& request);

}  // namespace tarv::editor
