// Built with the store's include view only: the console is not beneath it.
#include "console/screen.h"
#include "editor/store/area_file.h"
#include "platform/files.h"
