// Which known area each record of a table is, told by the bytes no command
// changes (the filler behind the flags), so that a table can be checked for
// areas lost, doubled or forged whatever levels, paths and flags were edited.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tarv_e2e {

// The filler of a 256-byte record: bytes 167 to 255.
inline std::string Filler(const std::string& record) {
    return record.substr(167, 89);
}

// For each record of table, the index of the known record with the same
// filler, or -1 for one that is none of them.
inline std::vector<int> Census(const std::string& table, const std::vector<std::string>& known) {
    std::map<std::string, int> index;
    for (size_t k = 0; k < known.size(); ++k)
        index[Filler(known[k])] = static_cast<int>(k);
    std::vector<int> found;
    for (size_t at = 0; at + 256 <= table.size(); at += 256) {
        auto it = index.find(Filler(table.substr(at, 256)));
        found.push_back(it == index.end() ? -1 : it->second);
    }
    return found;
}

// How often each known record is in table: every count 1 for a whole table.
inline std::vector<int> TimesPresent(const std::string& table,
                                     const std::vector<std::string>& known) {
    std::vector<int> times(known.size(), 0);
    for (int k : Census(table, known)) {
        if (k >= 0)
            ++times[static_cast<size_t>(k)];
    }
    return times;
}

}  // namespace tarv_e2e
