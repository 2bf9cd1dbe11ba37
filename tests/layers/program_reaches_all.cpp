// Built with the program's include view: every room and every layer
// beneath it is there.
#include "console/screen.h"
#include "editor/commands/command_line.h"
#include "editor/fields/tidy_path.h"
#include "editor/screens/browse.h"
#include "editor/store/area_file.h"
#include "platform/files.h"
