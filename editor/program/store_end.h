// The program's end on what the store could not answer: the store returns
// its faults, and the program ends on them here, as a runtime error, a
// fatal file error or the line of an open refused for another program's
// rebuild. The rebuild's guard is handed to the console's end path here too.
#pragma once

#include "editor/store/area_table.h"
#include "editor/store/store_fault.h"

namespace tarv::editor {

// Ends the program as fault says; returns when there is no fault.
void EndOnStoreFault(const StoreFault& fault);

// Sets table up to hand its rebuild's guard to the console's end path.
void GuardOnEnd(AreaTable& table);

}  // namespace tarv::editor
