// Rebuilding the area file for insert and purge as one short step: the
// table is held under one exclusive open and claim from before its backup
// is copied until the last record is on the disk, so that no other program
// that respects the claims appends into it or reads it half written. The
// rebuild marker beside the table says a rebuild is under way to every
// other program and to the next start; while the table is being rewritten,
// every way the program can end first puts the old table back.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"
#include "editor/store/rebuild_marker.h"

namespace tarv::editor {

// A record the command read, which must still be at its place in the table
// the rebuild holds.
struct ExpectedArea {
    int16_t Index = 0;
    AreaRecord Record{};
};

// What to rebuild: for a purge, record Index goes (none when it is past the
// last); for an insert, NewArea goes before record Index when HasNewArea;
// for a replace, the table becomes Records, and the table held must be
// exactly the Expected records (a record added meanwhile is a change too).
struct RebuildRequest {
    RebuildCommand Command = RebuildCommand::Purge;
    int16_t Index = 0;
    bool HasNewArea = false;
    AreaRecord NewArea{};
    std::vector<AreaRecord> Records;
    std::vector<ExpectedArea> Expected;
};

// Why a rebuild changed nothing; the screens say it in a pop-up.
enum class RebuildRefusal : uint8_t {
    None,
    // Another rebuild runs, or one left unfinished could not be mended:
    // Found says what was found.
    MarkerHeld,
    TooManyAreas,
    AreaLimit,
    // An expected record is no longer as the command read it.
    AreaChanged,
};

struct RebuildOutcome {
    // The records of the new table; -1 when Refusal says why nothing changed.
    int64_t Records = -1;
    RebuildRefusal Refusal = RebuildRefusal::None;
    MendOutcome Found;
    // What the program ends on: a backup that could not be made, a table
    // that could not be rewritten (the guard then still armed to put the old
    // one back), a read or count that failed past its retries.
    StoreFault Fault;
};

// Takes the marker, holds the table, reads it whole, checks the expected
// records, copies the backup from the bytes read, notes it in the marker,
// writes the new table in one write and one flush, then removes the marker
// and lets the table go. Answers the records of the new table, or why
// nothing changed: another rebuild or one left unfinished, an expected
// record changed, a table too large to renumber or one at the area limit.
// A backup that cannot be made is the fault of "Unable to create backup
// file!", a table that cannot be rewritten that of "An error occurred
// writing to TARVREA.DAT!", with table.Guard left armed so that the end
// puts the old table back. The guard is handed to the program's end path
// through table.HandGuard while a step of it is armed.
RebuildOutcome RebuildTable(AreaTable& table, const RebuildRequest& request);

// What the program's end path runs with a table whose guard was handed to
// it: the step armed, once. A fault when the old table could not be put
// back.
StoreFault RunRebuildGuard(AreaTable& table);

// Whether a table of records records, grown by extra, still has a record
// number for every record; a larger one is not rebuilt at all.
bool RebuildFits(int64_t records, int extra);

// The new table of a request, made from the records of the old one.
std::vector<uint8_t> RebuiltBytes(const std::vector<uint8_t>& old, const RebuildRequest& request);

}  // namespace tarv::editor
