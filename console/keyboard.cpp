// Key fetching with the idle hook, and the timed wait.
#include "console/keyboard.h"

#include "console/console_output.h"
#include "console/exit_guard.h"
#include "console/key_codes.h"
#include "console/scan_codes.h"
#include "console/screen.h"
#include "console/screen_device.h"
#include "platform/clock.h"
#include "platform/job_control.h"
#include "platform/keyboard.h"

namespace tarv::console {

bool mousePresent = false;

namespace {

void DoNothing() {}

IdleProc idleHook = DoNothing;
// Whether a screen waits for keys with a hook of its own: only then are
// keys read in during another wait.
bool hookSet = false;

// Where FetchKey puts the pointer (column 40, row 13), as the pointer
// reports that place: counted from 0.
constexpr int PointerHomeColumn = 39;
constexpr int PointerHomeRow = 12;

// The motion that counts: more than one row or column.
constexpr int RowThreshold = 1;
constexpr int ColumnThreshold = 1;

// A button alone gives its code; after 200 ms its further presses are
// dropped. Motion past a threshold then gives a movement code instead. The
// comparisons are against row 13 and column 40 while the pointer reports
// from 0, so up and left need less motion than down and right.
uint8_t CheckPointer() {
    platform::PointerState p = platform::ReadPointer();
    uint8_t code = 0;
    if (p.Left != p.Right) {
        code = p.Left ? KeyLeftButton : KeyRightButton;
        Delay(200);
        platform::DiscardPointerPresses(p.Left);
    }
    if (p.Row - 13 > RowThreshold) {
        code = KeyPointerDown;
    } else if (13 - p.Row > RowThreshold) {
        code = KeyPointerUp;
    } else if (p.Column - 40 > ColumnThreshold) {
        code = KeyPointerRight;
    } else if (40 - p.Column > ColumnThreshold) {
        code = KeyPointerLeft;
    }
    return code;
}

// Milliseconds until the clock's next whole second, so that a clock painter
// in the idle hook sees every second.
int MsToNextSecond() {
    platform::ClockReading now = platform::ReadClock();
    int ms = 1000 - now.Hundredths * 10;
    return ms > 0 ? ms : 1;
}

// The stop key's code while a stop is not taken: the code of Ctrl-Z.
constexpr uint8_t SuspendCode = 26;

// The refusal beep, as a field gives for a key it does not take.
void RefusalBeep() {
    PlayTone(500, 50);
}

PasteUse pasteUse = PasteUse::Refuse;

// The paste under way: whether its first line is over and whether it has
// beeped yet.
struct PasteState {
    bool Open = false;
    bool LineOver = false;
    bool AfterCr = false;
    bool Refused = false;
};

PasteState paste;

// Drops a pasted key, beeping once for the paste.
void RefusePasted() {
    if (!paste.Refused) {
        paste.Refused = true;
        RefusalBeep();
    }
}

// One key of a paste, or its end: true for a character that the first line
// types into an open field, which then goes on as a typed one. The line
// break that ends that line goes unheard; everything after it, and every
// control, is refused.
bool TakePasted(const platform::KeyPress& key) {
    if (key.PasteEnd) {
        paste = PasteState{};
        return false;
    }
    if (!paste.Open)
        paste = PasteState{true};
    bool afterCr = paste.AfterCr;
    paste.AfterCr = key.Char == '\r';
    if (pasteUse != PasteUse::FirstLine) {
        RefusePasted();
        return false;
    }
    if (!paste.LineOver && (key.Char == '\r' || key.Char == '\n')) {
        paste.LineOver = true;
        return false;
    }
    if (paste.LineOver && afterCr && key.Char == '\n')
        return false;  // CR LF is one line break
    if (paste.LineOver || key.Char < 32 || key.Char == 127) {
        RefusePasted();
        return false;
    }
    return true;
}

// Reads keys until one translates; Ctrl-Break ends the program, and so
// does an end held for the exit guard (ReadKey then gives an empty key).
// Ctrl-Z stops the program where a job-control shell is there (false, no
// key: the caller goes back to its wait, which repaints after the stop);
// while a file is half rebuilt it is a key like any other.
bool ReadTranslatedKey(FieldKey& typed) {
    uint8_t& code = typed.Code;
    for (;;) {
        platform::KeyPress key = platform::ReadKey();
        ActOnHeldEnd();
        // A paste refused whole gives no key: the caller's wait goes on,
        // its idle hook with it.
        if ((key.Pasted || key.PasteEnd) && !TakePasted(key)) {
            if (!platform::KeyQueued())
                return false;
            continue;
        }
        if (key.Break) {
            WriteLastLine("^C");
            EndProgram(255);
        }
        if (key.Suspend) {
            if (!ExitGuardSet()) {
                FlushScreen();
                platform::SuspendJob();
                return false;
            }
            code = SuspendCode;
            return true;
        }
        if (key.Glyph != 0 || key.NoGlyph) {
            code = 0;
            typed.Glyph = key.Glyph;
            return true;
        }
        if (key.Char != 0) {
            code = key.Char;
            return true;
        }
        if (TranslateScanCode(key.Scan, code))
            return true;
    }
}

}  // namespace

// The pointer is there when the platform provides one (TARV_MOUSE=1).
void StartKeyboard() {
    mousePresent = platform::StartPointer();
    idleHook = DoNothing;
    hookSet = false;
}

PasteUse SetPasteUse(PasteUse use) {
    PasteUse before = pasteUse;
    pasteUse = use;
    return before;
}

void SetIdleHook(IdleProc hook) {
    hookSet = hook != nullptr;
    idleHook = hookSet ? hook : DoNothing;
}

// Each pass runs the hook and shows the screen before testing for a key, so
// the hook runs at least once even when a key is already waiting. A pointer
// event wins over a waiting key, which stays for the next call. Between
// passes the thread sleeps until input or the next second. An end held for
// the exit guard is acted on at every pass, also with keys typed ahead.
uint8_t FetchKey() {
    return FetchFieldKey().Code;
}

FieldKey FetchFieldKey() {
    if (mousePresent)
        platform::PlacePointer(PointerHomeColumn, PointerHomeRow);
    for (;;) {
        idleHook();
        FlushScreen();
        ActOnHeldEnd();
        if (mousePresent) {
            if (uint8_t code = CheckPointer(); code != 0)
                return FieldKey{code, 0};
        }
        if (platform::KeyQueued()) {
            if (FieldKey key; ReadTranslatedKey(key))
                return key;
            continue;
        }
        platform::WaitForInput(MsToNextSecond());
    }
}

// Only a plain character is taken: a Ctrl-Break, a stop or an extended key
// goes the whole way through FetchKey.
bool TakeTypedAheadKey(bool (*wanted)(uint8_t), uint8_t& code) {
    platform::KeyPress key;
    if (!platform::PeekKey(key) || key.Break || key.Suspend || key.Char == 0 || !wanted(key.Char))
        return false;
    platform::ReadKey();
    code = key.Char;
    return true;
}

// Input is read only where a screen takes keys: a run without one leaves
// standard input to whoever reads it.
void KeepAlive() {
    idleHook();
    FlushScreen();
    ActOnHeldEnd();
    if (hookSet && !PlainConsole())
        platform::KeyWaiting();
}

// Waits in 100 ms steps from step 1, so 3000 ms wait at most 2.9 s; a key
// ends the wait and is dropped.
void WaitKeyOrTime(int16_t ms) {
    for (int step = 1; ms / 100 > step; ++step) {
        FlushScreen();
        platform::SleepMs(100);
        ActOnHeldEnd();
        if (platform::KeyWaiting()) {
            // A paste ends no wait: its keys are refused here and now.
            if (platform::PastedKeyFirst()) {
                while (platform::PastedKeyFirst())
                    TakePasted(platform::ReadKey());
                continue;
            }
            FetchKey();
            return;
        }
    }
}

}  // namespace tarv::console
