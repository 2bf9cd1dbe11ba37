// Built with the screens' include view only: the headless commands are
// beside them, not beneath.
#include "editor/commands/command_line.h"
#include "editor/fields/tidy_path.h"
#include "editor/screens/browse.h"
