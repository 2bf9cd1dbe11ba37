// Built with the editor's include view: every layer beneath it is there.
#include "console/screen.h"
#include "editor/area_file.h"
#include "platform/files.h"
