// The renderer's bytes fed to libvterm, the terminal emulator the
// end-to-end tests read: every sequence it sends (REP, ECH, EL with
// background colour erase, relative moves, CR LF) shows there as meant.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "platform/cp437.h"
#include "platform/render.h"

namespace {

using tarv::platform::GlyphUtf8;
using tarv::platform::Renderer;
using tarv::platform::RenderFrame;
using tarv::platform::ScreenImage;
using tarv::platform::TerminalCaps;

constexpr int kCells = 2000;

// PC colour number to the palette index SGR 30-37/90-97 and 40-47 select.
int PaletteIndex(int pc) {
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansi[pc & 7] + (pc & 8);
}

std::string Utf8(uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

class Emulator {
  public:
    Emulator() : vt_(vterm_new(25, 80)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    // The first cell that differs from the image, as a message; empty when
    // none does.
    std::string Difference(const uint8_t* cells, const bool* start) const {
        for (int i = 0; i < kCells; ++i) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen_, VTermPos{i / 80, i % 80}, &cell);
            std::string glyph = cell.chars[0] == 0 ? " " : Utf8(cell.chars[0]);
            uint8_t attr = cells[2 * i + 1];
            bool fgRight, bgRight, blinkRight;
            if (start[i]) {
                fgRight = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
                bgRight = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
                blinkRight = !cell.attrs.blink;
            } else {
                fgRight = VTERM_COLOR_IS_INDEXED(&cell.fg) &&
                          cell.fg.indexed.idx == PaletteIndex(attr & 0x0F);
                bgRight = VTERM_COLOR_IS_INDEXED(&cell.bg) &&
                          cell.bg.indexed.idx == PaletteIndex((attr >> 4) & 0x07);
                blinkRight = cell.attrs.blink == ((attr & 0x80) != 0);
            }
            if (glyph != GlyphUtf8(cells[2 * i]) || !fgRight || !bgRight || !blinkRight)
                return "cell " + std::to_string(i) + " shows '" + glyph + "'" +
                       (fgRight ? "" : " in another foreground") +
                       (bgRight ? "" : " on another background") +
                       (blinkRight ? "" : " blinking otherwise");
        }
        return "";
    }
    VTermPos Cursor() const {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }

  private:
    VTerm* vt_;
    VTermScreen* screen_;
};

TEST(RenderInVterm, RandomFramesShowExactly) {
    const uint8_t attrs[] = {0x07, 0x0F, 0x1F, 0x1E, 0x70, 0x8F, 0x4E, 0x01};
    const uint8_t glyphs[] = {' ', ' ', '.', '-', 0xCD, 0xC4, 0x00, 0xFF, 0xB0, 'A'};
    for (bool plain : {false, true}) {
        Renderer shown;
        if (plain) {
            TerminalCaps& caps = shown.Caps;
            caps.EraseToEnd = caps.EraseChars = caps.BackColourErase = caps.Repeat = false;
            caps.ColumnAddress = false;
        }
        Emulator terminal;
        uint8_t cells[2 * kCells];
        bool start[kCells];
        for (int i = 0; i < kCells; ++i) {
            cells[2 * i] = ' ';
            cells[2 * i + 1] = 0x07;
            start[i] = false;
        }
        unsigned seed = plain ? 99u : 7u;
        auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % range;
        };
        for (int k = 0; k < 80; ++k) {
            for (int edit = static_cast<int>(next(12)); edit >= 0; --edit) {
                int at = static_cast<int>(next(kCells));
                int length = static_cast<int>(next(90));
                uint8_t attr = attrs[next(sizeof attrs)];
                uint8_t glyph = glyphs[next(sizeof glyphs)];
                bool own = next(6) == 0;
                for (int i = at; i < at + length && i < kCells; ++i) {
                    cells[2 * i] = next(4) == 0 ? static_cast<uint8_t>('a' + next(26)) : glyph;
                    cells[2 * i + 1] = attr;
                    start[i] = own;
                }
            }
            bool hidden = next(3) == 0;
            ScreenImage image{cells,
                              start,
                              1 + static_cast<int>(next(80)),
                              1 + static_cast<int>(next(25)),
                              static_cast<uint8_t>(hidden ? 0 : 6),
                              static_cast<uint8_t>(hidden ? 0 : 7)};
            std::string out;
            RenderFrame(shown, image, false, false, k % 25 == 0, out);
            terminal.Feed(out);
            std::string wrong = terminal.Difference(cells, start);
            ASSERT_EQ(wrong, "") << (plain ? "plain" : "xterm") << " frame " << k;
            if (!hidden) {
                VTermPos at = terminal.Cursor();
                ASSERT_EQ(at.col + 1, image.CursorColumn) << "frame " << k;
                ASSERT_EQ(at.row + 1, image.CursorRow) << "frame " << k;
            }
        }
    }
}

}  // namespace
