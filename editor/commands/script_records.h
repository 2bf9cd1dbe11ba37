// The records a script reads and writes, through the table it is given:
// the one place the script commands reach the area file.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/commands/table_check.h"
#include "editor/fields/field_switches.h"
#include "editor/store/area_change.h"
#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// The areas the table holds now (counted again).
int CountTableAreas(AreaTable& table);

// Record index (0-based) read whole into record; 0 or the result code.
int ReadAreaRecord(AreaTable& table, int16_t index, AreaRecord& record);

// The changes made on each of areas (1-based) through the one open of the
// action, neighbouring records read and written together; one outcome per
// area, in order.
std::vector<AreaChangeOutcome> WriteManyAreaChanges(AreaTable& table, const std::vector<int>& areas,
                                                    const FieldChanges& changes);

// The whole table as /check reads it; 0 or the failing result code (the
// area number in failedArea).
int ReadTableFacts(AreaTable& table, TableFacts& facts, int& failedArea);

}  // namespace tarv::editor
