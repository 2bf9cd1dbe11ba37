// What the script commands say: results on standard output, messages on
// standard error, and their exit codes.
#pragma once

#include <string>
#include <vector>

#include "editor/store/area_table.h"

namespace tarv::editor {

// Exit code of a script command refused before anything was written: an
// area outside the table, a malformed switch, a refused value or a bad
// import line.
inline constexpr int ScriptRefused = 2;
// Exit code of /add or /import refused for the limit of 1000 areas.
inline constexpr int AreaLimitReached = 11;
// Exit code of /check that found problems.
inline constexpr int TableProblemsFound = 12;

// Each line, with "tarv: " before it, on standard error.
void SayMessages(const std::vector<std::string>& lines);
void SayMessage(const std::string& line);

// The lines, then the usage for the table here, on standard error; answers
// ScriptRefused.
int RefuseWithUsage(const AreaTable& table, const std::vector<std::string>& lines);

// text on standard output; 0 or the failing result code (said on standard
// error).
int PrintResults(const std::string& text);

}  // namespace tarv::editor
