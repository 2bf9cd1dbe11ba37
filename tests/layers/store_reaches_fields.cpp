// Built with the store's include view only: every other room is above it.
#include "editor/fields/tidy_path.h"
#include "editor/store/area_file.h"
