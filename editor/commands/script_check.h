// /check: the whole table read and its problems printed; nothing written.
#pragma once

#include "editor/store/area_table.h"

namespace tarv::editor {

// One line per problem on standard output, then the summary line. 0 when
// there is none, TableProblemsFound when there are some, or the failing
// result code of a read.
int CheckWholeTable(AreaTable& table);

}  // namespace tarv::editor
