// Built with the fields' include view only: they are pure, with no console.
#include "console/screen.h"
#include "editor/fields/tidy_path.h"
#include "editor/store/area_record.h"
