#include "bench/all/syscall_count.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace tarv_bench {

bool HaveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

// Rows read "% time  seconds  usecs/call  calls  [errors]  syscall": the
// name is the last column and the calls the fourth.
std::map<std::string, long> ReadStraceSummary(const std::string& file) {
    std::map<std::string, long> calls;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::vector<std::string> columns;
        for (std::string column; row >> column;)
            columns.push_back(column);
        if (columns.size() < 5 || columns.back() == "total" ||
            columns[0].find_first_not_of("0123456789.") != std::string::npos) {
            continue;
        }
        calls[columns.back()] += std::atol(columns[3].c_str());
    }
    return calls;
}

}  // namespace tarv_bench
