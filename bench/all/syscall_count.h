// System calls counted by strace -c -f.
#pragma once

#include <map>
#include <string>

namespace tarv_bench {

// Whether strace can be run here.
bool HaveStrace();

// The calls per system call name from the summary strace -c -o FILE wrote;
// empty when the file holds none.
std::map<std::string, long> ReadStraceSummary(const std::string& file);

}  // namespace tarv_bench
