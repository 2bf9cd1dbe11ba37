// The names of TARVREA.DAT and of the files tarv keeps beside it. The table
// is found in the current directory, without regard to case as the PC
// matched names; the marker and the backup's names are taken in the folder
// the table really lies in (its path after symbolic links), so that every
// path to the table, the sysop's link as much as the board's own name,
// meets the same ones.
#pragma once

#include <string>

namespace tarv::editor {

inline constexpr const char* AreaFileName = "TARVREA.DAT";
inline constexpr const char* ScratchFileName = "TARVREA.$$$";
inline constexpr const char* MarkerFileName = "TARVREA.$$J";
inline constexpr const char* FreshBackupFileName = "TARVREA.$$N";

// Binds the table to its name (case-blind lookup in the current directory)
// and finds the folder it lies in; before the first open. True when a plain
// file of that name is there.
bool BindAreaFile();
// Binds the backup to its name there (an existing spelling in any case).
void BindScratchFile();

// The names the files are bound to (for the opens and whole-file copies).
// Those beside the table are plain names when it lies in the current
// directory, else paths in its folder.
const std::string& AreaFilePath();
const std::string& ScratchFilePath();
const std::string& MarkerPath();
const std::string& FreshBackupPath();

}  // namespace tarv::editor
