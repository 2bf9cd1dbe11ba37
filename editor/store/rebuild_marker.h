// The marker of a rebuild in progress, TARVREA.$$J beside the table (in the
// folder it really lies in): it says which command rebuilds the table and
// what its backup holds, and the live rebuild keeps an open-file-description
// lock on it. A marker nobody locks is a rebuild that died; the next start
// puts the table back from a backup that matches it, when both are the
// table's own files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/store/area_names.h"
#include "editor/store/store_fault.h"
#include "platform/durable_files.h"
#include "platform/file_facts.h"

namespace tarv::editor {

inline constexpr const char* RebuildMarkerName = MarkerFileName;

enum class RebuildCommand : uint8_t { Insert, Purge, Replace };

// What the marker holds once the backup is whole.
struct RebuildNote {
    RebuildCommand Command = RebuildCommand::Purge;
    int64_t Size = 0;
    uint32_t Checksum = 0;
    bool operator==(const RebuildNote&) const = default;
};

std::string FormatRebuildNote(const RebuildNote& note);
// False for a text that is not a whole note (a marker written only in part
// was made before the table was touched).
bool ParseRebuildNote(std::string_view text, RebuildNote& note);

// What is found beside the table.
enum class MarkerState : uint8_t {
    Absent,           // no rebuild
    Live,             // another program rebuilds the table now
    Unstarted,        // a rebuild died before it touched the table
    DeadMatching,     // a rebuild died; the backup is the one it made
    DeadNotMatching,  // a rebuild died; the backup is not the one it made
    Untrusted,        // the marker or the backup is not the table's own file
};

// The states that leave the table in doubt once the mend has been tried
// (the marker still there, nobody rebuilding): a listing then shows nothing.
bool LeftForTheSysop(MarkerState state);

// What the mend of an unfinished rebuild did.
struct MendOutcome {
    MarkerState Found = MarkerState::Absent;
    bool Mended = false;  // the table was put back from the backup
    // What to say, as the two lines of a pop-up; empty when there is
    // nothing to say.
    std::string First;
    std::string Second;
    // A copy back that failed past its retries: the program ends on it.
    StoreFault Fault;
    // Both as one line.
    std::string Text() const;
};

// What this program knows of the marker beside the table, kept with the
// table: the marker its own rebuild holds (-1 when none), one it left as it
// is (its backup does not match, it is not the table's own, it cannot be
// changed here: said once, not at every open; once it is gone, or changed,
// the next one is met again), and whom an open tells of a mend it made.
struct MarkerWatch {
    int Own = -1;
    platform::FileFacts LeftAlone;
    void (*Report)(const MendOutcome&) = nullptr;
};

// Looks, changing nothing; found, when given, says what is there.
MarkerState ExamineRebuildMarker(MendOutcome* found = nullptr);

// Checks for a dead rebuild and mends it: the backup copied back over the
// table (through a link, keeping its inode, owner and mode), flushed, the
// marker removed. A live one is waited out like a held file (Found stays
// Live when it outlasts the retries); a dead one whose backup does not
// match, a marker or backup that is not the table's own (a plain file on
// its file system, owned by its owner or root, writable by nobody the table
// does not let write), and a marker that cannot be changed here (read-only)
// are left as they are and said once.
MendOutcome MendUnfinishedRebuild(MarkerWatch& watch);

// Takes the marker for a rebuild of this program's own: made fresh and
// locked. Anything found there first is answered in outcome (a live rebuild
// of another, a mend, a backup that does not match) and the marker is then
// not taken.
bool TakeRebuildMarker(MarkerWatch& watch, MendOutcome& outcome);
// Writes the note into the marker taken, and puts it on the disk; false
// when that fails.
bool WriteRebuildNote(const MarkerWatch& watch, const RebuildNote& note);
// Removes the marker taken and lets its lock go.
void ReleaseRebuildMarker(MarkerWatch& watch);

// For the opens of the table by a program that is not rebuilding it, once
// the table is open: 0, RebuildHeld while another program's live rebuild
// holds the marker, or MendNeeded for a dead one not yet looked at. The
// caller closes the table before MendBeside, which mends and says what it
// found through watch.Report, and answers the fault of a copy back that
// failed.
inline constexpr int MendNeeded = 1104;
int CheckRebuildBeside(MarkerWatch& watch);
StoreFault MendBeside(MarkerWatch& watch);

inline constexpr const char* RebuildBusyLine =
    "TARVREA.DAT is being rebuilt by another program; nothing was done, try again later.";

}  // namespace tarv::editor
