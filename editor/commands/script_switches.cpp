#include "editor/commands/script_switches.h"

namespace tarv::editor {

bool AnyFieldSwitch(const FieldRequest& request) {
    return request.HasSecurity || request.Download || request.Upload || request.Description ||
           request.AccessEqual || request.Preview;
}

}  // namespace tarv::editor
