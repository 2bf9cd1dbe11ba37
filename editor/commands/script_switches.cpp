/*
 * Tells whether a request carries a value for a field or a flag.
 */
#include "editor/commands/script_switches.h"

namespace tarv::editor {

bool AnyFieldSwitch(const FieldRequest& request) {
    return request.HasSecurity || request.Download || request.Upload || request.Description ||
           AnyFlagGiven(request);
}

}  // namespace tarv::editor
