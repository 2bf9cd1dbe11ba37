// The window stack: opening and closing pop-up windows.
#include "console/window.h"

#include <new>

#include "console/box.h"
#include "console/cursor.h"
#include "console/grow_box.h"
#include "console/save_area.h"

namespace tarv::console {

int windowCount = 0;
uint8_t screenRows = GridRows;

namespace {

// The one screen's window stack. Entries 1..MaxWindows; entry 0 is unused.
WindowRecord stack[MaxWindows + 1];

// Opens refused while WindowCount had each value, so that their closes are
// consumed without touching the window beneath.
int refusedAt[MaxWindows + 1];

}  // namespace

// No window open; the screen has GridRows rows.
void StartWindows() {
    for (WindowRecord& entry : stack)
        entry = WindowRecord{};
    for (int& refused : refusedAt)
        refused = 0;
    windowCount = 0;
    screenRows = GridRows;
}

// Draws every step of the growing box.
void GrowBox(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
             int16_t style) {
    ForEachGrowStep(left, top, right, bottom, [&](const BoxRect& box) {
        DrawBox(box.Left, box.Top, box.Right, box.Bottom, fg, bg, style);
    });
}

// Pushes the covered cells and the cursor, then draws the window.
void OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
                int16_t style) {
    const auto l = static_cast<uint8_t>(left);
    const auto t = static_cast<uint8_t>(top);
    const auto r = static_cast<uint8_t>(right);
    const auto b = static_cast<uint8_t>(bottom);
    const int width = static_cast<uint8_t>(r - l + 1);
    const int height = t <= b ? b - t + 1 : 0;
    Cell* cells = nullptr;
    if (windowCount < MaxWindows) {
        cells = new (std::nothrow) Cell[width * height > 0 ? width * height : 1]();
    }
    if (cells == nullptr) {
        ++refusedAt[windowCount];
        return;
    }
    WindowRecord& entry = stack[++windowCount];
    entry.SavedCells.reset(cells);
    SaveArea(l, t, r, b, cells);
    entry.Left = l;
    entry.Top = t;
    entry.Right = r;
    entry.Bottom = b;
    ReadCursor(entry.CursorColumn, entry.CursorRow, entry.CursorStart, entry.CursorEnd);
    refusedAt[windowCount] = 0;
    GrowBox(left, top, right, bottom, fg, bg, style);
}

// Pops the newest entry, putting back its cells and the cursor.
void CloseWindow() {
    if (refusedAt[windowCount] > 0) {
        --refusedAt[windowCount];
        return;
    }
    if (windowCount == 0)
        return;
    WindowRecord& entry = stack[windowCount];
    RestoreArea(entry.Left, entry.Top, entry.Right, entry.Bottom, entry.SavedCells.get());
    PlaceCursor(entry.CursorColumn, entry.CursorRow);
    SetCursorShape(entry.CursorStart, entry.CursorEnd);
    entry = WindowRecord{};
    --windowCount;
}

}  // namespace tarv::console
