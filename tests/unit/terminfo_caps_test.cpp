/*
 * Checks how the output's character set and the terminal's abilities are worked out from a few
 * environment style strings. CharsetFor weighs an explicit setting against the locale and its
 * codeset, while ShowsC1AsGlyphs and CapsOfTerminal go by the terminal's name alone. The database
 * test depends on the terminfo entries installed on the machine and is skipped without libtinfo.
 * The fallback test runs in either build, because a name that is unknown, empty or null must still
 * give usable abilities.
 */
#include "platform/terminfo_caps.h"

#include <gtest/gtest.h>

namespace {

using tarv::platform::CapsOfTerminal;
using tarv::platform::Charset;
using tarv::platform::CharsetFor;
using tarv::platform::TerminalCaps;

TEST(CharsetFor, SettingThenLocale) {
    // A known setting wins over the locale, in either case of letters; an empty or unknown one,
    // such as "klingon", is passed over. The codeset alone does not decide: ANSI_X3.4-1968 gives
    // Ascii under en_US, but Utf8 under C, POSIX or no locale.
    struct Case {
        const char* setting;
        const char* locale;
        const char* codeset;
        Charset expected;
    } cases[] = {
        {nullptr, "en_US.UTF-8", "UTF-8", Charset::Utf8},
        {nullptr, "C.UTF-8", "UTF-8", Charset::Utf8},
        {nullptr, "C", "ANSI_X3.4-1968", Charset::Utf8},
        {nullptr, "POSIX", "ANSI_X3.4-1968", Charset::Utf8},
        {nullptr, nullptr, "", Charset::Utf8},
        {nullptr, "en_US.IBM437", "IBM437", Charset::Cp437},
        {nullptr, "de_DE", "ISO-8859-1", Charset::Local},
        {nullptr, "ru_RU.KOI8-R", "KOI8-R", Charset::Local},
        {nullptr, "en_US", "ANSI_X3.4-1968", Charset::Ascii},
        {"cp437", "en_US.UTF-8", "UTF-8", Charset::Cp437},
        {"ASCII", "en_US.UTF-8", "UTF-8", Charset::Ascii},
        {"utf-8", "de_DE", "ISO-8859-1", Charset::Utf8},
        {"klingon", "de_DE", "ISO-8859-1", Charset::Local},
        {"", "C", "ANSI_X3.4-1968", Charset::Utf8},
    };
    for (const Case& c : cases) {
        // The message swaps null for "-", since a null string must not be streamed.
        EXPECT_EQ(CharsetFor(c.setting, c.locale, c.codeset), c.expected)
            << (c.setting ? c.setting : "-") << " " << (c.locale ? c.locale : "-");
    }
}

// Only the PC-ANSI terminals show the bytes 128 to 159 as glyphs.
TEST(ShowsC1AsGlyphs, PcAnsiTerminalsOnly) {
    // Letter case is ignored and a suffix as in "pcansi-m" is accepted, but plain "ansi" does not
    // count as "ansi.sys". Empty and null names give false.
    struct Case {
        const char* term;
        bool glyphs;
    } cases[] = {
        {"pcansi", true},   {"pcansi-m", true}, {"ansi.sys", true},        {"syncterm", true},
        {"SyncTERM", true}, {"linux", false},   {"xterm-256color", false}, {"ansi", false},
        {"screen", false},  {"", false},        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarv::platform::ShowsC1AsGlyphs(c.term), c.glyphs) << (c.term ? c.term : "-");
}

// What the entries in the system's terminfo database say.
TEST(CapsOfTerminal, EntriesOfTheDatabase) {
#ifndef TARV_HAVE_TINFO
    GTEST_SKIP() << "built without libtinfo";
#else
    TerminalCaps xterm = CapsOfTerminal("xterm-256color");
    EXPECT_EQ(xterm.Colours, 256);
    EXPECT_TRUE(xterm.CursorAddress && xterm.EraseChars && xterm.BackColourErase && xterm.Repeat &&
                xterm.ColumnAddress && xterm.CursorVisibility && xterm.CursorShape);

    TerminalCaps dumb = CapsOfTerminal("dumb");
    EXPECT_FALSE(dumb.CursorAddress);
    // Only an upper bound, so the test does not depend on how an entry without colours is
    // reported.
    EXPECT_LT(dumb.Colours, 8);

    TerminalCaps linux = CapsOfTerminal("linux");
    EXPECT_EQ(linux.Colours, 8);
    EXPECT_TRUE(linux.CursorAddress);

    TerminalCaps tmux = CapsOfTerminal("tmux-256color");
    EXPECT_EQ(tmux.Colours, 256);
    // A name ending in 256color does not imply the abilities xterm has: tmux shares the colour
    // count but lacks these three.
    EXPECT_FALSE(tmux.Repeat || tmux.EraseChars || tmux.BackColourErase);

    EXPECT_EQ(CapsOfTerminal("xterm-mono").Colours, 0);
    EXPECT_TRUE(xterm.AttributesOff && linux.AttributesOff);

    TerminalCaps vt100 = CapsOfTerminal("vt100");
    // An entry can address the cursor and erase to the end and still lack the rest, so each
    // ability has to be asked for by itself.
    EXPECT_FALSE(vt100.AttributesOff || vt100.EraseChars || vt100.Repeat || vt100.ColumnAddress);
    EXPECT_TRUE(vt100.CursorAddress && vt100.EraseToEnd);

    // The cursor's shape is given back by the entry's own Se.
    EXPECT_EQ(xterm.ShapeReset, "\x1b[2 q");
    EXPECT_FALSE(linux.CursorShape || CapsOfTerminal("screen").CursorShape);
#endif
}

TEST(CapsOfTerminal, UnknownOrUnsetIsAnXterm) {
    // The cast gives all three items one type; a bare nullptr among string literals would not
    // compile in this list.
    for (const char* term : {"no-such-terminal-here", "", static_cast<const char*>(nullptr)}) {
        TerminalCaps caps = CapsOfTerminal(term);
        EXPECT_TRUE(caps.CursorAddress) << (term ? term : "unset");
        // Compared with a default TerminalCaps instead of a number, so the test follows the
        // default if that changes.
        EXPECT_EQ(caps.Colours, TerminalCaps{}.Colours);
        EXPECT_TRUE(caps.Repeat && caps.BackColourErase);
    }
}

}  // namespace
