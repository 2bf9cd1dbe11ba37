// Table-driven decoding of terminal key sequences into PC scan codes.
#include "platform/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/typed_key.h"

namespace tarv::platform {
namespace {

constexpr uint8_t Esc = 0x1B;
constexpr uint8_t Del = 0x7F;
constexpr uint8_t Backspace = 0x08;
constexpr uint8_t Tab = 0x09;
constexpr uint8_t Enter = 0x0D;
constexpr uint8_t CtrlC = 0x03;
constexpr uint8_t CtrlZ = 0x1A;
constexpr uint8_t Csi = '[';
constexpr uint8_t Ss3 = 'O';

// The PC's Ctrl+2, the only key whose character code is 0.
constexpr uint8_t CtrlTwoScan = 3;
constexpr uint8_t AltBackspaceScan = 14;
constexpr uint8_t AltEnterScan = 28;

// Modifier bits as xterm counts them in its parameter m (m = 1 + bits).
constexpr uint8_t Shift = 1;
constexpr uint8_t Alt = 2;
constexpr uint8_t Ctrl = 4;

enum class Key : uint8_t {
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    Insert,
    Delete,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Centre,
    BackTab,
};

// The scan codes one key gives alone and with each modifier; 0 is no code.
struct KeyScans {
    uint8_t Plain, Shift, Ctrl, Alt;
};

// Indexed by Key.
constexpr KeyScans ScansOfKey[] = {
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {77, 77, 116, 157},    // Right
    {75, 75, 115, 155},    // Left
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {82, 82, 146, 162},    // Insert
    {83, 83, 147, 163},    // Delete
    {73, 73, 132, 153},    // PageUp
    {81, 81, 118, 161},    // PageDown
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
    {76, 76, 76, 76},      // Centre
    {15, 15, 148, 165},    // BackTab: Ctrl+Tab and Alt+Tab with more held
};

// Every key has a scan code with every modifier, so a sequence that names a
// key always gives one.
constexpr bool EveryKeyHasItsScans() {
    for (const KeyScans& scans : ScansOfKey) {
        if (scans.Plain == 0 || scans.Shift == 0 || scans.Ctrl == 0 || scans.Alt == 0)
            return false;
    }
    return true;
}
static_assert(EveryKeyHasItsScans());

// A sequence's final byte and the key (with any modifiers the form implies).
struct FinalKey {
    uint8_t Final;
    Key Target;
    uint8_t Mods;
};

// CSI letter finals, with no parameter or "1;m".
constexpr FinalKey CsiLetters[] = {
    {'A', Key::Up, 0},       {'B', Key::Down, 0},     {'C', Key::Right, 0},
    {'D', Key::Left, 0},     {'H', Key::Home, 0},     {'F', Key::End, 0},
    {'E', Key::Centre, 0},   {'G', Key::Centre, 0},   {'Z', Key::BackTab, 0},
    {'a', Key::Up, Shift},   {'b', Key::Down, Shift}, {'c', Key::Right, Shift},
    {'d', Key::Left, Shift},
};

// CSI finals that are F1-F4 only with "1;m": the Linux console's Pause key
// sends a bare ESC [ P.
constexpr FinalKey CsiModifiedLetters[] = {
    {'P', Key::F1, 0},
    {'Q', Key::F2, 0},
    {'R', Key::F3, 0},
    {'S', Key::F4, 0},
};

// SS3 finals, with no parameter, "m" or "1;m".
constexpr FinalKey Ss3Letters[] = {
    {'A', Key::Up, 0},       {'B', Key::Down, 0},    {'C', Key::Right, 0},  {'D', Key::Left, 0},
    {'H', Key::Home, 0},     {'F', Key::End, 0},     {'P', Key::F1, 0},     {'Q', Key::F2, 0},
    {'R', Key::F3, 0},       {'S', Key::F4, 0},      {'a', Key::Up, Ctrl},  {'b', Key::Down, Ctrl},
    {'c', Key::Right, Ctrl}, {'d', Key::Left, Ctrl}, {'E', Key::Centre, 0}, {'G', Key::Centre, 0},
};

// The keypad in application mode: SS3 and a letter for each character key.
struct KeypadChar {
    uint8_t Final;
    uint8_t Char;
};

constexpr KeypadChar KeypadChars[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'j', '*'}, {'k', '+'},
    {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'X', '='}, {'M', Enter},
};

// The bracketed paste's opening, ESC [ 200 ~.
constexpr int PasteStartNumber = 200;

// The Linux console's ESC [ [ A..E.
constexpr FinalKey LinuxLetters[] = {
    {'A', Key::F1, 0}, {'B', Key::F2, 0}, {'C', Key::F3, 0}, {'D', Key::F4, 0}, {'E', Key::F5, 0},
};

// The number n of ESC [ n ~ (and of rxvt's $ ^ @ forms).
struct NumberKey {
    int Number;
    Key Target;
    uint8_t Mods;
};

constexpr NumberKey NumberKeys[] = {
    {1, Key::Home, 0},    {2, Key::Insert, 0},   {3, Key::Delete, 0},  {4, Key::End, 0},
    {5, Key::PageUp, 0},  {6, Key::PageDown, 0}, {7, Key::Home, 0},    {8, Key::End, 0},
    {11, Key::F1, 0},     {12, Key::F2, 0},      {13, Key::F3, 0},     {14, Key::F4, 0},
    {15, Key::F5, 0},     {17, Key::F6, 0},      {18, Key::F7, 0},     {19, Key::F8, 0},
    {20, Key::F9, 0},     {21, Key::F10, 0},     {23, Key::F11, 0},    {24, Key::F12, 0},
    {25, Key::F3, Shift}, {26, Key::F4, Shift},  {28, Key::F5, Shift}, {29, Key::F6, Shift},
    {31, Key::F7, Shift}, {32, Key::F8, Shift},  {33, Key::F9, Shift}, {34, Key::F10, Shift},
};

// rxvt marks modifiers in the final byte of the numbered keys.
struct NumberFinal {
    uint8_t Final;
    uint8_t Mods;
};

constexpr NumberFinal NumberFinals[] = {
    {'~', 0},
    {'$', Shift},
    {'^', Ctrl},
    {'@', Ctrl | Shift},
};

// Runs of characters whose Alt keys have consecutive scan codes (US layout;
// with Alt held the PC ignores Shift, so shifted characters share the key).
struct AltRun {
    const char* Chars;
    uint8_t FirstScan;
};

constexpr AltRun AltRuns[] = {
    {"qwertyuiop[]", 16}, {"QWERTYUIOP{}", 16}, {"asdfghjkl;'`", 30},  {"ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", 43}, {"|ZXCVBNM<>?", 43},  {"1234567890-=", 120}, {"!@#$%^&*()_+", 120},
};

// ESC before a control byte: the Alt form of that key.
struct EscapedControl {
    uint8_t Byte;
    uint8_t Scan;
};

constexpr EscapedControl EscapedControls[] = {
    {Tab, 15},
    {Del, AltBackspaceScan},
    {Backspace, AltBackspaceScan},
    {Enter, AltEnterScan},
};

// A parsed CSI or SS3 sequence.
constexpr size_t MaxParams = 4;
constexpr int ParamLimit = 9999;

struct Sequence {
    uint8_t Introducer = 0;  // '[' or 'O'
    uint8_t Final = 0;
    bool Linux = false;       // ESC [ [ x
    bool Unusual = false;     // private markers, sub-parameters, intermediates
    bool X10Mouse = false;    // ESC [ M and three report bytes
    bool SgrPointer = false;  // ESC [ < b ; x ; y M or m
    size_t ParamCount = 0;
    std::array<int, MaxParams> Params{};
};

enum class Parse { Complete, Incomplete, Broken };

// The longest sequence body read after ESC (room for one more ESC before).
constexpr size_t MaxBody = MaxKeySequence - 2;

// A parameter byte of a control sequence: digits and ; : < = > ?
bool IsParamByte(uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}

// An intermediate byte: blank to /.
bool IsIntermediateByte(uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}

// A final byte: @ to ~.
bool IsFinalByte(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

// Splits parameter bytes "n;m" into numbers; anything else marks it unusual.
void ReadParams(const uint8_t* bytes, size_t length, Sequence& seq) {
    if (length == 0) {
        return;
    }
    seq.ParamCount = 1;
    for (size_t i = 0; i < length; ++i) {
        uint8_t b = bytes[i];
        if (b == ';') {
            if (seq.ParamCount == MaxParams) {
                seq.Unusual = true;
                return;
            }
            ++seq.ParamCount;
        } else if (b >= '0' && b <= '9') {
            int& value = seq.Params[seq.ParamCount - 1];
            value = std::min(value * 10 + (b - '0'), ParamLimit);
        } else {
            seq.Unusual = true;
        }
    }
}

// Parses the sequence that starts at its introducer ('[' or 'O'). used is
// the bytes taken when Complete, the bytes before the offending one when
// Broken; a body past MaxBody is Broken whole.
Parse ParseSequence(const uint8_t* bytes, size_t length, Sequence& seq, size_t& used) {
    seq = Sequence{};
    seq.Introducer = bytes[0];
    size_t limit = std::min(length, MaxBody);
    size_t i = 1;
    // After ESC [ [ the Linux console sends exactly one more byte.
    if (seq.Introducer == Csi && length > 1 && bytes[1] == '[') {
        if (length < 3) {
            used = length;
            return Parse::Incomplete;
        }
        if (!IsFinalByte(bytes[2])) {
            used = 2;
            return Parse::Broken;
        }
        seq.Linux = true;
        seq.Final = bytes[2];
        used = 3;
        return Parse::Complete;
    }
    size_t paramStart = i;
    while (i < limit && IsParamByte(bytes[i])) {
        ++i;
    }
    size_t paramEnd = i;
    ReadParams(bytes + paramStart, paramEnd - paramStart, seq);
    bool privateParams = paramEnd > paramStart && bytes[paramStart] >= '<';
    // rxvt ends its shifted keys with "$", which is otherwise an intermediate.
    if (i < limit && bytes[i] == '$' && seq.Introducer == Csi && !privateParams) {
        seq.Final = '$';
        used = i + 1;
        return Parse::Complete;
    }
    // Keys never come as SS3 with intermediates: ESC O blank is Alt+O, blank.
    while (i < limit && IsIntermediateByte(bytes[i]) && seq.Introducer == Csi) {
        seq.Unusual = true;
        ++i;
    }
    if (i == limit) {
        used = i;
        return limit == MaxBody ? Parse::Broken : Parse::Incomplete;
    }
    if (!IsFinalByte(bytes[i])) {
        used = i;
        return Parse::Broken;
    }
    seq.Final = bytes[i];
    used = i + 1;
    // A pointer report in xterm's SGR form: "<" and three numbers.
    if (seq.Introducer == Csi && privateParams && bytes[paramStart] == '<' &&
        (seq.Final == 'M' || seq.Final == 'm') && i == paramEnd) {
        Sequence numbers;
        ReadParams(bytes + paramStart + 1, paramEnd - paramStart - 1, numbers);
        if (!numbers.Unusual && numbers.ParamCount == 3) {
            seq.SgrPointer = true;
            seq.ParamCount = 3;
            seq.Params = numbers.Params;
        }
    }
    // An X10 mouse report carries three raw bytes after its final.
    if (seq.Introducer == Csi && seq.Final == 'M' && paramEnd == paramStart && !seq.Unusual) {
        seq.X10Mouse = true;
        if (length < used + 3) {
            used = length;
            return Parse::Incomplete;
        }
        used += 3;
    }
    return Parse::Complete;
}

// The modifier bits of xterm's parameter m (an empty or 0 parameter is 1).
uint8_t ModifierBits(int m) {
    return m <= 1 ? 0 : static_cast<uint8_t>((m - 1) & 7);
}

// Finds a final byte in one of the letter tables.
template <size_t N>
const FinalKey* FindFinal(const FinalKey (&table)[N], uint8_t final) {
    for (const FinalKey& entry : table) {
        if (entry.Final == final) {
            return &entry;
        }
    }
    return nullptr;
}

// The modifiers of a letter-final sequence: no parameter, or "1;m" (also
// "m" alone where singleAllowed); false for any other parameter list.
bool LetterModifiers(const Sequence& seq, bool bareAllowed, bool singleAllowed, uint8_t& mods) {
    if (seq.ParamCount == 0) {
        mods = 0;
        return bareAllowed;
    }
    if (seq.ParamCount == 1 && singleAllowed) {
        mods = ModifierBits(seq.Params[0]);
        return true;
    }
    if (seq.ParamCount == 2 && seq.Params[0] <= 1) {
        mods = ModifierBits(seq.Params[1]);
        return true;
    }
    return false;
}

// The key and modifiers a parsed sequence stands for; false when unknown.
bool FindSequenceKey(const Sequence& seq, Key& target, uint8_t& mods) {
    if (seq.Unusual || seq.X10Mouse) {
        return false;
    }
    const FinalKey* entry = nullptr;
    uint8_t given = 0;
    if (seq.Linux) {
        entry = FindFinal(LinuxLetters, seq.Final);
    } else if (seq.Introducer == Ss3) {
        entry = FindFinal(Ss3Letters, seq.Final);
        if (entry != nullptr && !LetterModifiers(seq, true, true, given)) {
            return false;
        }
    } else if ((entry = FindFinal(CsiLetters, seq.Final)) != nullptr) {
        if (!LetterModifiers(seq, true, false, given)) {
            return false;
        }
    } else if ((entry = FindFinal(CsiModifiedLetters, seq.Final)) != nullptr) {
        if (!LetterModifiers(seq, false, false, given)) {
            return false;
        }
    } else {
        for (const NumberFinal& final : NumberFinals) {
            if (final.Final != seq.Final || seq.ParamCount == 0 || seq.ParamCount > 2) {
                continue;
            }
            for (const NumberKey& number : NumberKeys) {
                if (number.Number == seq.Params[0]) {
                    target = number.Target;
                    mods = number.Mods | final.Mods |
                           (seq.ParamCount == 2 ? ModifierBits(seq.Params[1]) : 0);
                    return true;
                }
            }
        }
        return false;
    }
    if (entry == nullptr) {
        return false;
    }
    target = entry->Target;
    mods = entry->Mods | given;
    return true;
}

// The scan code of a key with modifiers: Alt first, then Ctrl, then Shift.
uint8_t ScanOf(Key target, uint8_t mods) {
    const KeyScans& scans = ScansOfKey[static_cast<size_t>(target)];
    if (mods & Alt) {
        return scans.Alt;
    }
    if (mods & Ctrl) {
        return scans.Ctrl;
    }
    if (mods & Shift) {
        return scans.Shift;
    }
    return scans.Plain;
}

// A character key that took used bytes.
DecodeStatus CharKey(uint8_t ch, size_t used, KeyPress& key, size_t& consumed) {
    key = KeyPress{};
    key.Char = ch;
    consumed = used;
    return DecodeStatus::Key;
}

// An extended key (Char 0 + scan code) that took used bytes.
DecodeStatus ScanKey(uint8_t scan, size_t used, KeyPress& key, size_t& consumed) {
    key = KeyPress{};
    key.Scan = scan;
    consumed = used;
    return DecodeStatus::Key;
}

// Bytes that give no key.
DecodeStatus Drop(size_t used, size_t& consumed) {
    consumed = used;
    return DecodeStatus::Dropped;
}

// Too few bytes to decide yet.
DecodeStatus Wait(size_t& consumed) {
    consumed = 0;
    return DecodeStatus::NeedMore;
}

// ESC [ 200 ~ opens a paste.
bool IsPasteStart(const Sequence& seq) {
    return seq.Introducer == Csi && seq.Final == '~' && !seq.Unusual && !seq.Linux &&
           seq.ParamCount == 1 && seq.Params[0] == PasteStartNumber;
}

// A keypad key in application mode: SS3 and its letter, no parameter.
bool KeypadCharOf(const Sequence& seq, uint8_t& ch) {
    if (seq.Introducer != Ss3 || seq.ParamCount != 0 || seq.Unusual)
        return false;
    for (const KeypadChar& entry : KeypadChars) {
        if (entry.Final == seq.Final) {
            ch = entry.Char;
            return true;
        }
    }
    return false;
}

// Defined with the Alt runs below.
uint8_t AltScanOf(uint8_t ch);

// A parsed sequence as a key; extraMods adds Alt for a leading ESC, used is
// every byte it took.
DecodeStatus SequenceKey(const Sequence& seq, uint8_t extraMods, size_t used, KeyPress& key,
                         size_t& consumed, PointerReport* pointer) {
    if (seq.SgrPointer && pointer != nullptr && extraMods == 0) {
        *pointer =
            PointerReport{seq.Params[0], seq.Params[1] - 1, seq.Params[2] - 1, seq.Final == 'm'};
        consumed = used;
        return DecodeStatus::Pointer;
    }
    if (IsPasteStart(seq) && extraMods == 0) {
        consumed = used;
        return DecodeStatus::PasteStart;
    }
    if (uint8_t ch = 0; KeypadCharOf(seq, ch)) {
        if (extraMods == 0)
            return CharKey(ch, used, key, consumed);
        uint8_t scan = ch == Enter ? AltEnterScan : AltScanOf(ch);
        return scan != 0 ? ScanKey(scan, used, key, consumed) : Drop(used, consumed);
    }
    Key target = Key::Up;
    uint8_t mods = 0;
    if (!FindSequenceKey(seq, target, mods)) {
        return Drop(used, consumed);
    }
    return ScanKey(ScanOf(target, mods | extraMods), used, key, consumed);
}

// The Alt scan code of a printable character; 0 when it has none.
uint8_t AltScanOf(uint8_t ch) {
    for (const AltRun& run : AltRuns) {
        for (const char* p = run.Chars; *p != '\0'; ++p) {
            if (static_cast<uint8_t>(*p) == ch) {
                return static_cast<uint8_t>(run.FirstScan + (p - run.Chars));
            }
        }
    }
    return 0;
}

// True when the terminal's erase byte can stand for Backspace: a control
// byte that is not already another key.
bool UsableEraseByte(uint8_t erase) {
    bool control = erase < 0x20 || erase == Del;
    return control && erase != 0 && erase != CtrlC && erase != CtrlZ && erase != Tab &&
           erase != Enter && erase != Esc && erase != '\n';
}

// 127, 8 and the terminal's erase byte are all Backspace.
bool IsBackspaceByte(uint8_t b, uint8_t erase) {
    return b == Del || b == Backspace || (b == erase && UsableEraseByte(erase));
}

// One UTF-8 character at the front, taken whole, as a typed character: its
// code page glyph, or a key that says it has none.
DecodeStatus DecodeUtf8(const uint8_t* bytes, size_t length, bool timedOut, KeyPress& key,
                        size_t& consumed) {
    uint8_t lead = bytes[0];
    size_t extra;
    char32_t codePoint;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return Drop(1, consumed);
    }
    for (size_t i = 1; i <= extra; ++i) {
        if (i >= length) {
            return timedOut ? Drop(i, consumed) : Wait(consumed);
        }
        uint8_t b = bytes[i];
        if (b < low || b > high) {
            // The offending byte starts afresh.
            return Drop(i, consumed);
        }
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    key = TypedKeyOf(codePoint);
    consumed = extra + 1;
    return DecodeStatus::Key;
}

// ESC ESC: Alt + the whole sequence that follows, or a plain Esc.
DecodeStatus DecodeDoubleEscape(const uint8_t* bytes, size_t length, bool timedOut, KeyPress& key,
                                size_t& consumed) {
    if (length == 2) {
        return timedOut ? CharKey(Esc, 1, key, consumed) : Wait(consumed);
    }
    if (bytes[2] != Csi && bytes[2] != Ss3) {
        return CharKey(Esc, 1, key, consumed);
    }
    Sequence seq;
    size_t used = 0;
    Parse parse = ParseSequence(bytes + 2, length - 2, seq, used);
    if (parse == Parse::Complete) {
        return SequenceKey(seq, Alt, 2 + used, key, consumed, nullptr);
    }
    if (parse == Parse::Incomplete && !timedOut) {
        return Wait(consumed);
    }
    return CharKey(Esc, 1, key, consumed);
}

// A terminal's late answer to a status request, ESC P 0/1 $ r ... ESC \,
// is no key: dropped whole once its end is in. Alt+Shift+P and a digit
// typed after it never come with a "$" behind.
bool StatusAnswerStart(const uint8_t* bytes, size_t length) {
    return length >= 3 && bytes[1] == 'P' && (bytes[2] == '0' || bytes[2] == '1') &&
           (length == 3 || bytes[3] == '$');
}

DecodeStatus DecodeStatusAnswer(const uint8_t* bytes, size_t length, bool timedOut,
                                size_t& consumed) {
    size_t limit = std::min(length, MaxKeySequence);
    for (size_t i = 2; i + 1 < limit; ++i) {
        if (bytes[i] == Esc && bytes[i + 1] == '\\')
            return Drop(i + 2, consumed);
    }
    if (length < MaxKeySequence && !timedOut)
        return Wait(consumed);
    return Drop(limit, consumed);
}

// Everything that begins with ESC.
DecodeStatus DecodeEscape(const uint8_t* bytes, size_t length, bool timedOut, KeyPress& key,
                          size_t& consumed, uint8_t erase, PointerReport* pointer) {
    if (length == 1) {
        return timedOut ? CharKey(Esc, 1, key, consumed) : Wait(consumed);
    }
    uint8_t next = bytes[1];
    if (next == Csi || next == Ss3) {
        Sequence seq;
        size_t used = 0;
        Parse parse = ParseSequence(bytes + 1, length - 1, seq, used);
        if (parse == Parse::Complete) {
            return SequenceKey(seq, 0, 1 + used, key, consumed, pointer);
        }
        if (parse == Parse::Incomplete && !timedOut) {
            return Wait(consumed);
        }
        // Only the introducer came: that was Alt+[ or Alt+Shift+O.
        if (used == 1) {
            return ScanKey(AltScanOf(next), 2, key, consumed);
        }
        return Drop(1 + used, consumed);
    }
    if (next == Esc) {
        return DecodeDoubleEscape(bytes, length, timedOut, key, consumed);
    }
    if (StatusAnswerStart(bytes, length)) {
        return DecodeStatusAnswer(bytes, length, timedOut, consumed);
    }
    if (next >= 0x80) {
        // Alt with a character beyond ASCII has no PC key.
        DecodeStatus status = DecodeUtf8(bytes + 1, length - 1, timedOut, key, consumed);
        if (status == DecodeStatus::NeedMore) {
            return status;
        }
        return Drop(1 + consumed, consumed);
    }
    if (next == ' ') {
        return CharKey(' ', 2, key, consumed);  // the PC gives Alt+Space as a blank
    }
    if (uint8_t scan = AltScanOf(next); scan != 0) {
        return ScanKey(scan, 2, key, consumed);
    }
    for (const EscapedControl& control : EscapedControls) {
        if (control.Byte == next) {
            return ScanKey(control.Scan, 2, key, consumed);
        }
    }
    if (IsBackspaceByte(next, erase)) {
        return ScanKey(AltBackspaceScan, 2, key, consumed);
    }
    // Any other control byte is a key of its own after a plain Esc.
    return CharKey(Esc, 1, key, consumed);
}

// The closing of a bracketed paste.
constexpr char PasteEndBytes[] = "\x1b[201~";
constexpr size_t PasteEndLength = sizeof PasteEndBytes - 1;

}  // namespace

DecodeStatus DecodePasted(const uint8_t* bytes, size_t length, bool timedOut, KeyPress& key,
                          size_t& consumed) {
    if (length == 0)
        return Wait(consumed);
    if (bytes[0] == Esc) {
        size_t same = 0;
        while (same < length && same < PasteEndLength &&
               bytes[same] == static_cast<uint8_t>(PasteEndBytes[same])) {
            ++same;
        }
        if (same == PasteEndLength) {
            key = KeyPress{};
            key.PasteEnd = true;
            consumed = PasteEndLength;
            return DecodeStatus::PasteEnd;
        }
        if (same == length && !timedOut)
            return Wait(consumed);
    }
    DecodeStatus status = DecodeStatus::Dropped;
    if (bytes[0] >= 0x80) {
        status = DecodeUtf8(bytes, length, timedOut, key, consumed);
        if (status == DecodeStatus::NeedMore)
            return status;
    }
    if (status != DecodeStatus::Key) {
        key = KeyPress{};
        // A control byte stands as itself, for the field to refuse; a
        // character with no code page byte is a key with no code.
        if (bytes[0] < 0x80) {
            key.Char = bytes[0];
            consumed = 1;
        }
    }
    key.Pasted = true;
    return DecodeStatus::Key;
}

DecodeStatus DecodeKey(const uint8_t* bytes, size_t length, bool timedOut, KeyPress& key,
                       size_t& consumed, uint8_t eraseByte, PointerReport* pointer) {
    if (length == 0) {
        return Wait(consumed);
    }
    uint8_t first = bytes[0];
    if (first == Esc) {
        return DecodeEscape(bytes, length, timedOut, key, consumed, eraseByte, pointer);
    }
    if (first >= 0x80) {
        return DecodeUtf8(bytes, length, timedOut, key, consumed);
    }
    if (first == CtrlC) {
        key = KeyPress{};
        key.Break = true;
        consumed = 1;
        return DecodeStatus::Key;
    }
    // Raw mode turns the terminal's own stop key off, so the byte arrives.
    if (first == CtrlZ) {
        key = KeyPress{};
        key.Suspend = true;
        consumed = 1;
        return DecodeStatus::Key;
    }
    if (IsBackspaceByte(first, eraseByte)) {
        return CharKey(Backspace, 1, key, consumed);
    }
    if (first == 0) {
        return ScanKey(CtrlTwoScan, 1, key, consumed);
    }
    return CharKey(first, 1, key, consumed);
}

}  // namespace tarv::platform
