// Built with the headless commands' include view only: no screen of the
// browse loop is theirs.
#include "console/console_output.h"
#include "editor/commands/command_line.h"
#include "editor/fields/tidy_path.h"
#include "editor/screens/browse.h"
