// The program's answers to the waits the store asks of it (store_host.h in
// editor/store declares them): the console's, which keep the screen's clock
// and the keys going and act on an end held meanwhile.
#pragma once

#include "editor/store/store_host.h"
