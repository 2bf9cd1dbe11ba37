/*
 * Stands between the commands that rebuild the area file and the rebuild itself. One check runs as
 * the command key is pressed, before any question; the other entry runs the rebuild and turns its
 * outcome into a pop-up or a fault noted on the table. The two results read opposite ways: true
 * from RebuildRefusedAtKey means stop, true from RebuildOrSayWhy means done.
 */
#include "editor/screens/rebuild_refusal.h"

#include "editor/screens/area_limit.h"
#include "editor/screens/notice.h"
#include "editor/store/area_file.h"
#include "editor/store/rebuild_marker.h"
#include "editor/store/record_write.h"

namespace tarv::editor {

namespace {

// True (the message shown) when a rebuild that died left a backup that does
// not match its marker; nothing is asked then.
bool RefuseForUnmatchedRebuild() {
    MendOutcome found;
    // Other marker states pass here; the rebuild can still refuse later with MarkerHeld.
    if (ExamineRebuildMarker(&found) != MarkerState::DeadNotMatching)
        return false;
    ShowNotice(found.First, found.Second);
    return true;
}

}  // namespace

bool RebuildRefusedAtKey(AreaTable& table) {
    if (RefuseForUnmatchedRebuild())
        return true;
    const int64_t records = CountAllAreas(table);
    // A fault stops the command without a pop-up and stays in the table for the caller.
    if (table.Fault)
        return true;
    if (records > MostRecords) {
        ShowTooManyAreas();
        return true;
    }
    return false;
}

void ShowAreaChanged() {
    ShowNotice(AreaChangedText);
}

void ShowTooManyAreas() {
    ShowNotice("More than 32767 areas: insert and purge cannot renumber them!");
}

bool RebuildOrSayWhy(AreaTable& table, const RebuildRequest& request) {
    const RebuildOutcome outcome = RebuildTable(table, request);
    if (outcome.Fault) {
        // Handed on to the table, since callers look at table.Fault after false to tell a fault
        // from a refusal.
        NoteFault(table.Fault, outcome.Fault);
        return false;
    }
    ShowRebuildRefusal(outcome);
    // Only a negative count means failure; 0 records is still a finished rebuild.
    return outcome.Records >= 0;
}

void ShowRebuildRefusal(const RebuildOutcome& outcome) {
    // There is no default: a refusal added without its own case would show nothing.
    switch (outcome.Refusal) {
        case RebuildRefusal::None:
            return;
        case RebuildRefusal::MarkerHeld:
            ShowNotice(outcome.Found.First, outcome.Found.Second);
            return;
        case RebuildRefusal::TooManyAreas:
            ShowTooManyAreas();
            return;
        case RebuildRefusal::AreaLimit:
            ShowAreaLimit();
            return;
        case RebuildRefusal::AreaChanged:
            ShowAreaChanged();
            return;
    }
}

}  // namespace tarv::editor
