// Rebuilding the area file through its backup, for insert and purge. From
// the moment the backup is made until the last record is on the disk, the
// rebuild marker beside the table says so to every other program and to
// the next start; from the moment the area file is emptied, every way the
// program can end first copies the backup back, so the board never keeps a
// partial table.
#pragma once

#include <cstdint>

#include "editor/area_record.h"
#include "editor/area_table.h"
#include "editor/rebuild_marker.h"

namespace tarv::editor {

// Takes the rebuild marker (a pop-up says why when another rebuild, or one
// left unfinished, stands in the way: -1, nothing done), then makes the
// backup as a fresh file ("Unable to create backup file!" when that fails,
// also when its name leads to the table itself) and notes it in the marker.
// Answers the number of whole records in the backup.
int64_t BeginRebuild(RebuildCommand command);

// Whether a table of records records, grown by extra, still has a record
// number for every record; a larger one is not rebuilt at all.
bool RebuildFits(int64_t records, int extra);

// The pop-up of a table too large to rebuild.
void ShowTooManyAreas();

// A rebuild given up before the table was touched: the marker goes.
void AbandonRebuild();

// Empties the area file in place through the handle open now: "An error
// occurred writing to TARVREA.DAT!" when that fails. Sets the guard that
// copies the backup back.
void EmptyAreaFile();

// Record from of the backup becomes record to of the area file. A failed
// read ends the program with "An error occurred reading TARVREA.$$$!", a
// failed write with "An error occurred writing to TARVREA.DAT!", each after
// the copy back. work takes the bytes read, as the record on the screen.
void CopyScratchRecord(int16_t from, int16_t to, AreaRecord& work);

// record becomes record to of the area file; the same failure rule.
void WriteRebuiltRecord(int16_t to, const AreaRecord& record);

// The area file holds the whole table again once the records another
// program added meanwhile follow, from out on: it is flushed, the guard is
// taken away and the marker removed. work holds the last record written.
void EndRebuild(int16_t out, AreaRecord& work);

// Puts the area file back from the backup and counts it again; "An error
// occurred copying data files!" when the copy fails. work holds the last
// record written.
void RestoreFromScratch(AreaTable& table, AreaRecord& work);

}  // namespace tarv::editor
