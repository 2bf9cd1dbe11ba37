// Built with the platform's include view only: the console is above it.
#include "platform/files.h"
#include "console/screen.h"
