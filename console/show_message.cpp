// One-line messages that wait for a key and leave no trace.
#include "console/show_message.h"

#include "console/keyboard.h"
#include "console/save_area.h"
#include "console/screen.h"

namespace tarv::console {

// Saves the n cells the text covers in storage of its own, shows the text,
// takes one key and puts the cells back.
void ShowMessage(uint8_t column, uint8_t row, uint8_t fg, uint8_t bg, const ShortString& text,
                 uint8_t& key) {
    ShortString shown = text;
    shown.Cut(GridColumns);
    const int n = shown.size();
    const auto right = static_cast<uint8_t>(column + n - 1);
    Cell saved[GridColumns] = {};
    SaveArea(column, row, right, row, saved);
    PutText(column, row, fg, bg, shown);
    key = FetchKey();
    RestoreArea(column, row, right, row, saved);
}

}  // namespace tarv::console
