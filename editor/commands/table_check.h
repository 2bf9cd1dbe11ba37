// The health check of a whole table (/check): one line per problem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/store/area_record.h"

namespace tarv::editor {

// What was read of the table: its first records (at most 32767), how many
// whole records it holds, and the bytes of a partial one after them.
struct TableFacts {
    std::vector<AreaRecord> Records;
    int64_t WholeRecords = 0;
    int64_t TrailingBytes = 0;
};

// The answer of platform::FindDirectory for a path (0 when it exists).
using DirectoryFinder = int (*)(std::string_view dosPath);

// One line per problem, "area N: ...", in area order.
std::vector<std::string> CheckTable(const TableFacts& table, DirectoryFinder find);

// The closing line: "N areas, no problems" or "N areas, K problems".
std::string CheckSummary(int64_t areas, size_t problems);

}  // namespace tarv::editor
