// Built with the platform's include view only: the console is above it.
#include "console/screen.h"
#include "platform/files.h"
