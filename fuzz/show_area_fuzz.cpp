// Any 256-byte record on the browse screen: nothing read past a field,
// nothing written outside the rows the screen owns, and no cell byte
// reaching the terminal as a control code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "console/screen_device.h"
#include "editor/screens/browse_state.h"
#include "editor/screens/show_area.h"
#include "editor/store/area_record.h"
#include "platform/render.h"
#include "tests/fakes/fake_platform.h"

namespace {

using namespace tarv;
using editor::RecordSize;

constexpr uint8_t Sentinel = 0xE5;

// The browse state the record is shown from.
editor::AreaTable table;
editor::Browse browse{table};

// Fills the grid with a sentinel cell.
void FillSentinel() {
    for (console::Cell& cell : console::screenGrid) {
        cell.Char = Sentinel;
        cell.Attr = Sentinel;
    }
}

// Rows 1 to 6 and 15 to 17 belong to other screens.
void CheckOthersRowsUntouched() {
    for (int row : {1, 2, 3, 4, 5, 6, 15, 16, 17}) {
        for (int column = 0; column < console::GridColumns; ++column) {
            const console::Cell& cell =
                console::screenGrid[(row - 1) * console::GridColumns + column];
            if (cell.Char != Sentinel || cell.Attr != Sentinel)
                std::abort();
        }
    }
}

// Marks the bytes the screen may depend on: the two security bytes, each
// string field's length byte and the characters the length covers (held to
// the capacity), and the two flags.
void MarkLive(const uint8_t* record, bool* live) {
    std::memset(live, 0, RecordSize);
    live[editor::SecurityOffset] = live[editor::SecurityOffset + 1] = true;
    const struct {
        int offset, capacity;
    } fields[] = {{editor::DescriptionOffset, editor::DescriptionCapacity},
                  {editor::DownloadPathOffset, editor::PathCapacity},
                  {editor::UploadPathOffset, editor::PathCapacity}};
    for (const auto& field : fields) {
        int length = record[field.offset] < field.capacity ? record[field.offset] : field.capacity;
        for (int i = 0; i <= length; ++i)
            live[field.offset + i] = true;
    }
    live[editor::PreviewAreaOffset] = live[editor::AccessEqualOffset] = true;
}

// Paints the record and gives a copy of the grid.
std::string Show(const uint8_t* record) {
    std::memcpy(browse.Record.Bytes, record, RecordSize);
    FillSentinel();
    editor::ShowArea(browse);
    CheckOthersRowsUntouched();
    return std::string(reinterpret_cast<const char*>(console::screenGrid),
                       sizeof console::screenGrid);
}

// Bytes from the renderer: every C0 control but CR and LF (cursor moves) and
// DEL only inside a CSI sequence that starts with ESC, no C1 control in the
// UTF-8 text.
void CheckTerminalBytes(const std::string& out) {
    size_t i = 0;
    while (i < out.size()) {
        uint8_t b = static_cast<uint8_t>(out[i]);
        if (b == 0x1B) {
            if (i + 1 >= out.size() || out[i + 1] != '[')
                std::abort();
            i += 2;
            while (i < out.size() && static_cast<uint8_t>(out[i]) >= 0x20 &&
                   static_cast<uint8_t>(out[i]) <= 0x3F)
                ++i;
            if (i >= out.size() || static_cast<uint8_t>(out[i]) < 0x40 ||
                static_cast<uint8_t>(out[i]) > 0x7E)
                std::abort();
            ++i;
        } else if (b == '\r' || b == '\n') {
            ++i;  // cursor moves
        } else if (b < 0x20 || b == 0x7F) {
            std::abort();
        } else if (b == 0xC2 && i + 1 < out.size() && static_cast<uint8_t>(out[i + 1]) >= 0x80 &&
                   static_cast<uint8_t>(out[i + 1]) <= 0x9F) {
            std::abort();
        } else {
            ++i;
        }
    }
}

// Renders what the console last showed in every colour mode.
void RenderShown() {
    console::FlushScreen();
    const fake::ShownScreen& shown = fake::LastShownScreen();
    static bool starts[console::GridCells];
    for (int i = 0; i < console::GridCells; ++i)
        starts[i] = shown.StartColours[i];
    platform::ScreenImage image{shown.Cells.data(),
                                starts,
                                shown.CursorColumn,
                                shown.CursorRow,
                                static_cast<uint8_t>(shown.CursorStart),
                                static_cast<uint8_t>(shown.CursorEnd)};
    for (int mode = 0; mode < 3; ++mode) {
        static platform::Renderer renderer;
        renderer = platform::Renderer{};
        std::string out;
        platform::RenderScreen(renderer, image, mode == 1, mode == 2, out);
        CheckTerminalBytes(out);
    }
}

}  // namespace

// The record, then the current area and the count (two bytes each).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t record[RecordSize] = {};
    std::memcpy(record, data, size < RecordSize ? size : RecordSize);
    int16_t current = 0;
    uint16_t count = 0;
    if (size >= RecordSize + 2)
        current = static_cast<int16_t>(data[RecordSize] | (data[RecordSize + 1] << 8));
    if (size >= RecordSize + 4)
        count = static_cast<uint16_t>(data[RecordSize + 2] | (data[RecordSize + 3] << 8));
    fake::Reset();
    browse.Index = current;
    table.Count = count;

    std::string first = Show(record);
    RenderShown();

    // Every byte the screen must not depend on, changed: the same screen.
    bool live[RecordSize];
    MarkLive(record, live);
    uint8_t changed[RecordSize];
    for (int i = 0; i < RecordSize; ++i)
        changed[i] = live[i] ? record[i] : static_cast<uint8_t>(record[i] ^ 0xFF);
    if (Show(changed) != first)
        std::abort();
    return 0;
}
