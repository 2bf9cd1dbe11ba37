// Reading the terminal's description and the locale's codeset.
#include "platform/terminfo_caps.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef TARV_HAVE_TINFO
#include <curses.h>
#include <term.h>
#endif

namespace tarv::platform {
namespace {

bool Same(const char* a, const char* b) {
    return a != nullptr && strcasecmp(a, b) == 0;
}

#ifdef TARV_HAVE_TINFO
// A string capability is there when tigetstr gives a real string.
bool HasString(const char* name) {
    char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<char*>(-1);
}

bool HasFlag(const char* name) {
    return tigetflag(name) > 0;
}
#endif

}  // namespace

TerminalCaps CapsOfTerminal(const char* term) {
    TerminalCaps caps;
#ifdef TARV_HAVE_TINFO
    if (term == nullptr || *term == '\0')
        return caps;
    int status = 0;
    // The entry is read into a terminal of its own and dropped: nothing else
    // in the program uses the library.
    if (setupterm(term, STDOUT_FILENO, &status) != OK || status != 1)
        return caps;
    int colours = tigetnum("colors");
    caps.Colours = colours < 0 ? 0 : colours;
    caps.CursorAddress = HasString("cup");
    caps.EraseToEnd = HasString("el");
    caps.EraseChars = HasString("ech");
    caps.BackColourErase = HasFlag("bce");
    caps.Repeat = HasString("rep");
    caps.CursorShape = HasString("Ss");
    if (HasString("Se"))
        caps.ShapeReset = tigetstr("Se");
    caps.CursorVisibility = HasString("civis") && HasString("cnorm");
    caps.ColumnAddress = HasString("hpa");
    // Where underline ends with SGR 24 the other ends of ECMA-48 work too;
    // older terminals end an attribute only with a reset.
    char* underlineOff = tigetstr("rmul");
    caps.AttributesOff = HasString("rmul") && std::string(underlineOff) == "\x1b[24m";
    del_curterm(cur_term);
#else
    (void)term;
#endif
    return caps;
}

Charset CharsetFor(const char* setting, const char* localeName, const char* codeset) {
    if (Same(setting, "utf-8") || Same(setting, "utf8"))
        return Charset::Utf8;
    if (Same(setting, "cp437") || Same(setting, "ibm437"))
        return Charset::Cp437;
    if (Same(setting, "ascii"))
        return Charset::Ascii;
    if (localeName == nullptr || Same(localeName, "C") || Same(localeName, "POSIX"))
        return Charset::Utf8;
    if (Same(codeset, "UTF-8") || Same(codeset, "utf8"))
        return Charset::Utf8;
    if (Same(codeset, "IBM437") || Same(codeset, "CP437"))
        return Charset::Cp437;
    if (codeset == nullptr || *codeset == '\0' || Same(codeset, "ANSI_X3.4-1968") ||
        Same(codeset, "ASCII") || Same(codeset, "US-ASCII"))
        return Charset::Ascii;
    return Charset::Local;
}

bool ShowsC1AsGlyphs(const char* term) {
    if (term == nullptr)
        return false;
    for (const char* family : {"pcansi", "ansi.sys", "syncterm"}) {
        if (strncasecmp(term, family, std::strlen(family)) == 0)
            return true;
    }
    return false;
}

namespace {

// The source of a charset's glyph map.
GlyphSource SourceOf(Charset charset) {
    switch (charset) {
        case Charset::Cp437:
            return GlyphSource::CodePage;
        case Charset::Local:
            return GlyphSource::Converted;
        default:
            return GlyphSource::AsciiOnly;
    }
}

}  // namespace

LocaleCharset ReadLocaleCharset(bool c1Glyphs, GlyphMap* map) {
    const char* before = setlocale(LC_CTYPE, nullptr);
    std::string kept = before != nullptr ? before : "C";
    const char* name = setlocale(LC_CTYPE, "");
    std::string localeName = name != nullptr ? name : "";
    LocaleCharset found;
    found.Codeset = name != nullptr ? nl_langinfo(CODESET) : "";
    found.Glyphs =
        CharsetFor(std::getenv("TARV_CHARSET"), name != nullptr ? localeName.c_str() : nullptr,
                   found.Codeset.c_str());
    // Built while the locale is in force: its transliteration spells the
    // stand-ins.
    if (map != nullptr && found.Glyphs != Charset::Utf8)
        *map = BuildGlyphMap(SourceOf(found.Glyphs), found.Codeset.c_str(), c1Glyphs);
    setlocale(LC_CTYPE, kept.c_str());
    return found;
}

Charset CharsetOfEnvironment() {
    return ReadLocaleCharset(false, nullptr).Glyphs;
}

TerminalCaps ReadTerminalCaps() {
    const char* term = std::getenv("TERM");
    TerminalCaps caps = CapsOfTerminal(term);
    caps.C1Glyphs = ShowsC1AsGlyphs(term);
    caps.Glyphs = ReadLocaleCharset(caps.C1Glyphs, &caps.Map).Glyphs;
    return caps;
}

}  // namespace tarv::platform
