// Rebuilding the area file through its scratch copy, for insert and purge.
// From the moment the area file is emptied until its last record is
// written, every way the program can end first copies the scratch file
// back, so the board never keeps a partial table.
#pragma once

#include <cstdint>

namespace tarv::editor {

// Binds and opens the scratch file in compatibility mode (whether that
// open succeeds is not examined), then makes it anew as a copy of the area file:
// "Unable to create backup file!" when that fails. Answers the number of
// whole records in the copy.
int64_t MakeScratchCopy();

// Whether a table of records records, grown by extra, still has a record
// number for every record; a larger one is not rebuilt at all.
bool RebuildFits(int64_t records, int extra);

// Empties the area file in place through the handle open now: "An error
// occurred writing to TARVREA.DAT!" when that fails. Sets the guard that
// copies the scratch file back.
void EmptyAreaFile();

// Record from of the scratch file becomes record to of the area file. A
// read or write that fails ends the program with "An error occurred writing
// to TARVREA.DAT!", after the copy back.
void CopyScratchRecord(int16_t from, int16_t to);

// AreaBuffer becomes record to of the area file; the same failure rule.
void WriteRebuiltRecord(int16_t to);

// The area file holds the whole table again: the guard is taken away.
void EndRebuild();

// Puts the area file back from the scratch file and counts it again; "An
// error occurred copying data files!" when the copy fails.
void RestoreFromScratch();

}  // namespace tarv::editor
