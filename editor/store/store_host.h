// The waits the store asks of the program that runs it: in the program they
// also show the screen and act on an end held meanwhile. The store only
// declares them; the program defines them (editor/program/store_host.cpp),
// and a run of the store alone links a double.
#pragma once

namespace tarv::editor {

// Waits ms milliseconds between tries.
void HostPause(int ms);
// Between the slices of a wait for another program: whatever the program
// keeps going meanwhile (the screen's clock, the keys typed).
void HostKeepAlive();

}  // namespace tarv::editor
