// What the terminal can do, read once from its terminfo entry (through
// libtinfo where the build has it), and how glyphs reach it, from the locale
// and TARV_CHARSET.
#pragma once

#include <string>

#include "platform/glyph_map.h"
#include "platform/terminal_caps.h"

namespace tarv::platform {

// The entry of term (TERM's value, null when unset). Without libtinfo, an
// unset or unknown TERM, or a missing database: xterm's capabilities.
TerminalCaps CapsOfTerminal(const char* term);

// TARV_CHARSET ("utf-8", "cp437" or "ascii", any case) when it names one;
// otherwise the codeset of the locale named localeName: UTF-8 for UTF-8 and
// for the plain C or POSIX locale (or none), the cell's own byte for code
// page 437, ASCII stand-ins for ASCII, and for every other codeset Local:
// its own characters through the glyph map. Pure.
Charset CharsetFor(const char* setting, const char* localeName, const char* codeset);

// True for the PC-ANSI terminal types (pcansi, ansi.sys, syncterm), which
// show the bytes 128 to 159 as code page glyphs, not as controls. Pure.
bool ShowsC1AsGlyphs(const char* term);

// The charset and the codeset (as nl_langinfo names it) of LC_CTYPE as the
// environment sets it, and TARV_CHARSET; with map, the glyph map of that
// charset too, built while that locale is in force. The program's own
// locale is put back afterwards.
struct LocaleCharset {
    Charset Glyphs = Charset::Utf8;
    std::string Codeset;
};
LocaleCharset ReadLocaleCharset(bool c1Glyphs, GlyphMap* map);

// The charset of the process's environment.
Charset CharsetOfEnvironment();

// Everything at once: the terminal's entry, the charset and its glyph map.
TerminalCaps ReadTerminalCaps();

}  // namespace tarv::platform
