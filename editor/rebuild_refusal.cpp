#include "editor/rebuild_refusal.h"

#include "editor/notice.h"
#include "editor/rebuild_marker.h"

namespace tarv::editor {

bool RefuseForUnmatchedRebuild() {
    MendOutcome found;
    if (ExamineRebuildMarker(&found) != MarkerState::DeadNotMatching)
        return false;
    ShowNotice(found.First, found.Second);
    return true;
}

}  // namespace tarv::editor
