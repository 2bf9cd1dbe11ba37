// Stopping the program from its own key, as a job-control shell's Ctrl-Z
// stops less or vim: only where a shell is there to bring it back.
#pragma once

namespace tarv::platform {

// Sends the stop signal to the program's process group when the group has
// the terminal and a job-control shell to come back to: the stop handler
// then gives the terminal back, and on `fg` takes it again with a full
// repaint. False, with nothing sent, where the group is orphaned (the
// kernel would drop the stop, or nobody could continue it).
bool SuspendJob();

}  // namespace tarv::platform
