// The names TARVREA.DAT and its backup are found by in the current
// directory: the PC matched names without regard to case.
#pragma once

#include <string>

namespace tarv::editor {

inline constexpr const char* AreaFileName = "TARVREA.DAT";
inline constexpr const char* ScratchFileName = "TARVREA.$$$";

// Binds the files to their names (case-blind lookup in the current
// directory); before the first open.
void BindAreaFile();
void BindScratchFile();

// The names the files are bound to (for the opens and whole-file copies).
const std::string& AreaFilePath();
const std::string& ScratchFilePath();

}  // namespace tarv::editor
