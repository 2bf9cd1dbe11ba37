// Glyphs converted once at start, so that drawing never calls iconv.
#include "platform/glyph_map.h"

#include <iconv.h>

#include "platform/cp437.h"

namespace tarv::platform {
namespace {

// One converter, closed when done with.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // text converted whole into at most size bytes of out; the length, or 0
    // when it does not convert or does not fit.
    size_t Convert(std::string_view text, char* out, size_t size) {
        if (!Ok())
            return 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* at = out;
        size_t outLeft = size;
        if (iconv(cd_, &in, &inLeft, &at, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return 0;
        // A stateful charset's way back to its initial state belongs to the text too.
        if (iconv(cd_, nullptr, nullptr, &at, &outLeft) == static_cast<size_t>(-1))
            return 0;
        return static_cast<size_t>(at - out);
    }

  private:
    iconv_t cd_;
};

// The one byte text converts to, when it is a safe glyph byte.
bool OneSafeByte(Converter& converter, std::string_view text, bool c1Glyphs, char& byte) {
    char out[8];
    if (converter.Convert(text, out, sizeof out) != 1 ||
        !SafeGlyphByte(static_cast<uint8_t>(out[0]), c1Glyphs))
        return false;
    byte = out[0];
    return true;
}

}  // namespace

bool SafeGlyphByte(uint8_t b, bool c1Glyphs) {
    if (b < 0x80)
        return b >= 0x20 && b != 0x7F;
    return b >= 0xA0 || c1Glyphs;
}

GlyphMap BuildGlyphMap(GlyphSource source, const char* codeset, bool c1Glyphs) {
    GlyphMap map;
    // An empty name would be the locale's own codeset: never meant here.
    const bool named = codeset != nullptr && *codeset != '\0';
    Converter toCharset(source == GlyphSource::Converted && named ? codeset : "ASCII", "UTF-8");
    Converter toAscii("ASCII//TRANSLIT", "UTF-8");
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<uint8_t>(b);
        std::string_view glyph = GlyphUtf8(ch);
        char byte = '?';
        bool found = false;
        if (glyph == " ") {
            byte = ' ';
            found = true;
        } else if (source == GlyphSource::CodePage) {
            // The picture bytes 1 to 31 and 127 would act, not show.
            found = ch >= 0x20 && SafeGlyphByte(ch, c1Glyphs);
            byte = static_cast<char>(ch);
        } else if (source == GlyphSource::Converted && named) {
            found = OneSafeByte(toCharset, glyph, c1Glyphs, byte);
        } else {
            found = ch >= 0x20 && ch < 0x7F;
            byte = static_cast<char>(ch);
        }
        if (!found) {
            byte = AsciiStandIn(ch);
            char spelled = '?';
            if (byte == '?' && OneSafeByte(toAscii, glyph, false, spelled))
                byte = spelled;
        }
        map.Bytes[b] = byte;
    }
    map.Built = true;
    return map;
}

std::string_view MappedGlyph(const GlyphMap& map, uint8_t ch) {
    return map.Built ? std::string_view(&map.Bytes[ch], 1) : std::string_view();
}

}  // namespace tarv::platform
