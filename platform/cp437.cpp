// Code page 437 glyphs as UTF-8, built once at compile time from one table
// of code points.
#include "platform/cp437.h"

namespace tarv::platform {
namespace {

// The pictures shown for the control bytes 1..31.
constexpr char32_t Pictures[31] = {U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂',
                                   U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬',
                                   U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

// The code page's upper half, 128..254.
constexpr char32_t UpperHalf[127] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■'};

// Other spellings of upper-half characters that keyboards and input methods
// produce: Greek beta and mu, the ohm sign, empty set, phi and element-of.
struct Alias {
    char32_t CodePoint;
    uint8_t Byte;
};
constexpr Alias Aliases[] = {{U'\u03B2', 225}, {U'\u03BC', 230}, {U'\u2126', 234}, {U'\u2205', 237},
                             {U'\u03D5', 237}, {U'\u2208', 238}, {U'\u00A0', 255}};

// The code point shown for each byte.
constexpr char32_t CodePointOf(int ch) {
    if (ch == 0 || ch == 255) {
        return U' ';
    }
    if (ch < 32) {
        return Pictures[ch - 1];
    }
    if (ch < 127) {
        return static_cast<char32_t>(ch);
    }
    if (ch == 127) {
        return U'⌂';
    }
    return UpperHalf[ch - 128];
}

struct GlyphTable {
    char Bytes[256][4] = {};
    uint8_t Length[256] = {};
};

// Encodes every byte's code point as UTF-8.
constexpr GlyphTable BuildGlyphs() {
    GlyphTable table;
    for (int ch = 0; ch < 256; ++ch) {
        char32_t cp = CodePointOf(ch);
        char* out = table.Bytes[ch];
        if (cp < 0x80) {
            out[0] = static_cast<char>(cp);
            table.Length[ch] = 1;
        } else if (cp < 0x800) {
            out[0] = static_cast<char>(0xC0 | (cp >> 6));
            out[1] = static_cast<char>(0x80 | (cp & 0x3F));
            table.Length[ch] = 2;
        } else {
            out[0] = static_cast<char>(0xE0 | (cp >> 12));
            out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (cp & 0x3F));
            table.Length[ch] = 3;
        }
    }
    return table;
}

constexpr GlyphTable Glyphs = BuildGlyphs();

}  // namespace

// The UTF-8 glyph of a cell byte.
std::string_view GlyphUtf8(uint8_t ch) {
    return {Glyphs.Bytes[ch], Glyphs.Length[ch]};
}

char AsciiStandIn(uint8_t ch) {
    if (ch == 0 || ch == 255)
        return ' ';
    if (ch >= 32 && ch < 127)
        return static_cast<char>(ch);
    switch (ch) {
        case 0xB3:  // │
        case 0xBA:  // ║
            return '|';
        case 0xC4:  // ─
            return '-';
        case 0xCD:  // ═
            return '=';
        case 0x10:  // ►
        case 0x1A:  // →
        case 0xAF:  // »
            return '>';
        case 0x11:  // ◄
        case 0x1B:  // ←
        case 0xAE:  // «
            return '<';
        case 0xF9:  // ∙
            return '.';
        case 0xFA:  // ·, the field filler: never a typed '.'
            return '_';
        case 0xB0:  // ░ ▒ ▓, the shaded frame
        case 0xB1:
        case 0xB2:
        case 0xDB:  // █ ▄ ▌ ▐ ▀ ■
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF:
        case 0xFE:
            return '#';
        default:
            // The other frame pieces, corners and junctions, 0xB4..0xDA.
            return ch >= 0xB4 && ch <= 0xDA ? '+' : '?';
    }
}

// The code page byte for a typed code point. The control pictures do not map
// back: a typed ♪ must never arrive as Enter, nor ← as Esc.
bool UnicodeToCp437(char32_t codePoint, uint8_t& ch) {
    if (codePoint >= 32 && codePoint < 127) {
        ch = static_cast<uint8_t>(codePoint);
        return true;
    }
    for (int i = 0; i < 127; ++i) {
        if (UpperHalf[i] == codePoint) {
            ch = static_cast<uint8_t>(128 + i);
            return true;
        }
    }
    for (const Alias& alias : Aliases) {
        if (alias.CodePoint == codePoint) {
            ch = alias.Byte;
            return true;
        }
    }
    return false;
}

}  // namespace tarv::platform
