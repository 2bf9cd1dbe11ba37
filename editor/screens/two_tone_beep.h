// The alarm sound of every pop-up message of the editor.
#pragma once

namespace tarv::editor {

// 800 Hz for 150 ms, then 600 Hz for 100 ms, then silence.
void TwoToneBeep();

}  // namespace tarv::editor
