// Prints how many bytes the renderer sends for a full paint of a busy
// screen, for a clock tick, for a whole 12-character text replaced, and for
// no change at all.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/render.h"

namespace {

using tarv::platform::Renderer;
using tarv::platform::RenderScreen;
using tarv::platform::ScreenImage;

constexpr int kCells = 2000;

struct Screen {
    uint8_t Cells[2 * kCells];
    bool Start[kCells] = {};
};

// Writes text with one attribute from (column, row).
void Put(Screen& screen, int column, int row, uint8_t attr, const char* text) {
    int index = (row - 1) * 80 + column - 1;
    for (const char* p = text; *p != '\0' && index < kCells; ++p, ++index) {
        screen.Cells[2 * index] = static_cast<uint8_t>(*p);
        screen.Cells[2 * index + 1] = attr;
    }
}

// A screen like the browse screen at its busiest: a framed banner, labelled
// fields in several colours, shaded rows, a status line with the clock.
void FillBusy(Screen& screen) {
    for (int i = 0; i < kCells; ++i) {
        int row = i / 80 + 1;
        int column = i % 80 + 1;
        screen.Cells[2 * i] = (row <= 5 && (row == 1 || row == 5 || column == 1 || column == 80))
                                  ? 205
                                  : (row > 17 && row < 25 ? 176 : ' ');
        screen.Cells[2 * i + 1] = row <= 5 ? 0x1C : (row > 17 ? 0x17 : 0x0F);
    }
    Put(screen, 20, 2, 0x1E, "File Area Maintenance - Korvante Host System");
    Put(screen, 25, 4, 0x1B, "Area 12 of 240 in TARVREA.DAT");
    const char* labels[] = {"Download path:", "Upload path:", "Description:",
                            "Security:",      "Exact match:", "Preview area:"};
    for (int n = 0; n < 6; ++n) {
        Put(screen, 3, 8 + n * 1, 0x0A, labels[n]);
        Put(screen, 20, 8 + n * 1, 0x4F, "C:\\KORVANTE\\FILES\\UTILS\\ARCHIVERS");
    }
    Put(screen, 1, 25, 0x70, " D U S E P  Ins Del  PgUp PgDn  J Q                    ");
    Put(screen, 66, 25, 0x70, "10:00:00.00 ");
}

// Renders screen and returns how many bytes it took.
size_t Flush(Renderer& shown, const Screen& screen, bool monochrome, bool truecolor) {
    ScreenImage image{screen.Cells, screen.Start, 1, 25, 0, 0};
    std::string out;
    RenderScreen(shown, image, monochrome, truecolor, out);
    return out.size();
}

}  // namespace

int main() {
    struct Mode {
        const char* name;
        bool monochrome;
        bool truecolor;
    } modes[] = {
        {"16 colours", false, false}, {"true colour", false, true}, {"monochrome", true, false}};
    std::printf("%-12s %11s %11s %13s %10s\n", "mode", "full paint", "clock tick", "12 new chars",
                "no change");
    for (const Mode& mode : modes) {
        auto screen = std::make_unique<Screen>();
        auto shown = std::make_unique<Renderer>();
        FillBusy(*screen);
        size_t full = Flush(*shown, *screen, mode.monochrome, mode.truecolor);
        Put(*screen, 66, 25, 0x70, "10:00:01.00 ");
        size_t tick = Flush(*shown, *screen, mode.monochrome, mode.truecolor);
        Put(*screen, 66, 25, 0x70, "Mon 23.59 PM");
        size_t text = Flush(*shown, *screen, mode.monochrome, mode.truecolor);
        size_t none = Flush(*shown, *screen, mode.monochrome, mode.truecolor);
        std::printf("%-12s %11zu %11zu %13zu %10zu\n", mode.name, full, tick, text, none);
    }
    return 0;
}
