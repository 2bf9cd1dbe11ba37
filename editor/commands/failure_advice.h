// The second line of a run without a screen that failed: which file, what
// happened, in plain words, and what to try.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarv::editor {

// For the "Runtime error" line of result at place: what the step at place
// met (responseFile: the name of the response file read). Empty for places that no run without a
// screen reaches.
std::string RuntimeErrorAdvice(int result, uint16_t place, std::string_view responseFile);

// What a result code means, in words: "another program kept the record
// locked", "access was denied".
std::string ResultInWords(int result);

// For a record of area (1-based) that could not be read or written whole
// after the retries.
std::string RecordFailureAdvice(int result, int area, bool writing);

}  // namespace tarv::editor
