// Built with the console's include view only: the editor is above it.
#include "console/screen.h"
#include "editor/store/area_file.h"
