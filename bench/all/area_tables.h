// Area tables for the benchmarks: every area's fields differ from its
// neighbours', so that moving from one to the next changes every field row.
#pragma once

#include <string>

namespace tarv_bench {

// The bytes of a TARVREA.DAT of count areas.
std::string AreaTableBytes(int count);

// The bytes record index (0-based) of such a table holds.
std::string AreaRecordBytes(int index);

}  // namespace tarv_bench
