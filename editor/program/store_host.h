// The program's answers to what the store asks of it (store_host.h in
// editor/store declares them): the console's waits, the runtime error and
// the fatal file errors, the plain line of an open refused for a rebuild,
// and the console's exit guard.
#pragma once

#include "editor/store/store_host.h"
