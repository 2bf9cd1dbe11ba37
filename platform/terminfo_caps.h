// What the terminal can do, read once from its terminfo entry (through
// libtinfo where the build has it), and how glyphs reach it, from the locale
// and TARV_CHARSET.
#pragma once

#include "platform/terminal_caps.h"

namespace tarv::platform {

// The entry of term (TERM's value, null when unset). Without libtinfo, an
// unset or unknown TERM, or a missing database: xterm's capabilities.
TerminalCaps CapsOfTerminal(const char* term);

// TARV_CHARSET ("utf-8", "cp437" or "ascii", any case) when it names one;
// otherwise the codeset of the locale named localeName: UTF-8 for UTF-8 and
// for the plain C or POSIX locale (or none), the cell's own byte for code
// page 437, ASCII stand-ins for every other codeset. Pure.
Charset CharsetFor(const char* setting, const char* localeName, const char* codeset);

// The charset of the process's environment: LC_CTYPE as the environment sets
// it (the program's own locale is put back afterwards) and TARV_CHARSET.
Charset CharsetOfEnvironment();

// Everything at once: the terminal's entry and the charset.
TerminalCaps ReadTerminalCaps();

}  // namespace tarv::platform
