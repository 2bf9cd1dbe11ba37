// The renderer's bytes fed to libvterm, the terminal emulator the
// end-to-end tests read: every sequence it sends (REP, ECH, EL with
// background colour erase, relative moves, CR LF) shows there as meant.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "platform/cp437.h"
#include "platform/render.h"
#include "tests/unit/random_frames.h"

namespace {

using tarv::platform::GlyphUtf8;
using tarv::platform::Renderer;
using tarv::platform::RenderFrame;
using tarv::platform::ScreenImage;
using tarv::platform::TerminalCaps;

constexpr int kCells = 2000;

// PC colour number to the palette index SGR 30-37/90-97 and 40-47 select.
int PaletteIndex(int pc) {
    // PC colours keep blue in bit 0 and red in bit 2, ANSI the reverse, so the table swaps those
    // bits. Bit 3, bright, passes through: PC 12 gives ansi[4] + 8 = 9.
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansi[pc & 7] + (pc & 8);
}

// The first code point of a UTF-8 glyph.
uint32_t CodePointOf(std::string_view glyph) {
    // The mask undoes sign extension where char is signed: 0xE2 would otherwise widen to
    // 0xFFFFFFE2 and fail both range tests.
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(glyph[k]) & 0xFF; };
    if (byte(0) < 0x80)
        return byte(0);
    if (byte(0) < 0xE0)
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    // Three bytes are the longest form handled, so glyphs must lie below U+10000. E2 96 88 gives
    // 0x2000 | 0x580 | 0x08 = 0x2588.
    return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

class Emulator {
  public:
    // libvterm takes rows before columns.
    Emulator() : vt_(vterm_new(25, 80)) {
        // Must precede the first Feed, or the glyphs' bytes would not be decoded as UTF-8.
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    // The screen belongs to vt_ and goes with it, so screen_ is not freed separately.
    ~Emulator() { vterm_free(vt_); }
    void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    // The first cell that differs from the image, as a message; empty when
    // none does.
    std::string Difference(const uint8_t* cells, const bool* start) const {
        for (int i = 0; i < kCells; ++i) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen_, VTermPos{i / 80, i % 80}, &cell);
            // An erased cell holds 0 rather than a space; mapping it lets blanks made by erasing
            // match blanks written out.
            uint32_t shows = cell.chars[0] == 0 ? ' ' : cell.chars[0];
            uint8_t attr = cells[2 * i + 1];
            bool fgRight, bgRight, blinkRight;
            // A cell flagged in start must show the terminal's default colours without blink,
            // whatever its attribute byte says.
            if (start[i]) {
                fgRight = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
                bgRight = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
                blinkRight = !cell.attrs.blink;
            } else {
                fgRight = VTERM_COLOR_IS_INDEXED(&cell.fg) &&
                          cell.fg.indexed.idx == PaletteIndex(attr & 0x0F);
                // The background has only three bits, as bit 7 is blink: 0x9E means foreground 14
                // (index 11), background 1 (index 4), blinking.
                bgRight = VTERM_COLOR_IS_INDEXED(&cell.bg) &&
                          cell.bg.indexed.idx == PaletteIndex((attr >> 4) & 0x07);
                blinkRight = cell.attrs.blink == ((attr & 0x80) != 0);
            }
            if (shows != CodePointOf(GlyphUtf8(cells[2 * i])) || !fgRight || !bgRight ||
                !blinkRight)
                return "cell " + std::to_string(i) + " shows U+" + std::to_string(shows) +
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
    for (bool plain : {false, true}) {
        Renderer shown;
        if (plain) {
            TerminalCaps& caps = shown.Caps;
            // The second pass repeats the check with these capabilities off, so the fallback
            // output must give the same screen.
            caps.EraseToEnd = caps.EraseChars = caps.BackColourErase = caps.Repeat = false;
            caps.ColumnAddress = false;
        }
        // Renderer and emulator both live through all 80 frames of a pass, so each output must be
        // fed, in order, before the next is rendered.
        Emulator terminal;
        uint8_t cells[2 * kCells];
        bool start[kCells];
        for (int i = 0; i < kCells; ++i) {
            cells[2 * i] = ' ';
            cells[2 * i + 1] = 0x07;
            start[i] = false;
        }
        // Fixed seeds make a failing frame number reproducible.
        tarv_test::RandomFrames random(plain ? 99u : 7u);
        for (int k = 0; k < 80; ++k) {
            // The image points at the arrays, so Edit's changes show through it; cells build up
            // over the frames while the cursor fields start afresh.
            ScreenImage image{cells, start, 1, 1, 0, 0};
            random.Edit(cells, start, image.CursorColumn, image.CursorRow, image.CursorStart,
                        image.CursorEnd);
            const bool hidden = image.CursorStart == 0;
            std::string out;
            RenderFrame(shown, image, false, false, k % 25 == 0, out);
            terminal.Feed(out);
            std::string wrong = terminal.Difference(cells, start);
            ASSERT_EQ(wrong, "") << (plain ? "plain" : "xterm") << " frame " << k;
            if (!hidden) {
                // libvterm counts from 0 and the image from 1. The position is compared only when
                // the cursor is visible.
                VTermPos at = terminal.Cursor();
                ASSERT_EQ(at.col + 1, image.CursorColumn) << "frame " << k;
                ASSERT_EQ(at.row + 1, image.CursorRow) << "frame " << k;
            }
        }
    }
}

}  // namespace
