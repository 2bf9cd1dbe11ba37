// The one-line field editor shared by every request.
#include "console/field_editor.h"

#include "console/console_output.h"
#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace tarv::console {

namespace {

// The caller's cursor, kept while a field runs.
struct SavedCursor {
    uint8_t Column = 0;
    uint8_t Row = 0;
    uint8_t Start = 0;
    uint8_t End = 0;
};

// One run's state; Position is 1-based.
struct Entry {
    uint8_t Col;
    uint8_t Row;
    int Width;
    uint8_t Attr;
    uint8_t Pad;
    FieldKind Kind;
    ShortString Text;
    int Position;
    bool Insert;
};

// Writes text padded with the pad character over the whole field.
void ShowField(const Entry& e, const ShortString& text) {
    ShortString shown = text;
    shown.Cut(e.Width);
    while (shown.size() < e.Width)
        shown += static_cast<char>(e.Pad);
    PutTextAttr(e.Col, e.Row, e.Attr, shown);
}

// Puts the screen cursor on the cursor position.
void PlaceFieldCursor(const Entry& e) {
    MoveCursor(static_cast<uint8_t>(e.Col + e.Position - 1), e.Row);
}

// The cursor shape tells insert from overwrite.
void ShowShape(const Entry& e) {
    if (e.Insert) {
        InsertCursor();
    } else {
        RestoreCursor();
    }
}

// Removes the character at 1-based position p, if there is one.
void RemoveAt(ShortString& text, int p) {
    if (p < 1 || p > text.size())
        return;
    text = ShortString(text.str().erase(p - 1, 1));
}

// Whether the field's kind takes a printable character here.
bool Accepts(const Entry& e, uint8_t key) {
    switch (e.Kind) {
        case FieldKind::Text:
        case FieldKind::UpperText:
            return true;
        case FieldKind::Integer:
            return (key >= '0' && key <= '9') || ((key == '+' || key == '-') && e.Position == 1);
        case FieldKind::YesNo:
            return key == 'Y' || key == 'N';
    }
    return false;
}

// Puts an accepted character at the cursor position.
void PutChar(Entry& e, char ch) {
    if (e.Position < 1)
        return;
    const int length = e.Text.size();
    if (e.Insert) {
        // A full field takes no more characters in insert mode.
        if (length >= e.Width)
            return;
        std::string s = e.Text.str();
        s.insert(static_cast<size_t>(e.Position - 1), 1, ch);
        e.Text = ShortString(s);
    } else if (e.Position <= length) {
        e.Text[e.Position - 1] = ch;
    } else {
        e.Text += ch;
    }
    if (e.Position < e.Width)
        ++e.Position;
}

// Acts on one key; true when it ends the run with the text accepted.
bool Apply(Entry& e, uint8_t key) {
    const int length = e.Text.size();
    switch (key) {
        case KeyRight:
        case KeyPointerRight:
            if (e.Position < e.Width && e.Position <= length)
                ++e.Position;
            PlaceFieldCursor(e);
            return false;
        case KeyLeft:
        case KeyPointerLeft:
            if (e.Position > 1)
                --e.Position;
            PlaceFieldCursor(e);
            return false;
        case KeyHome:
            e.Position = 1;
            PlaceFieldCursor(e);
            return false;
        case KeyEnd:
            if (e.Position < e.Width)
                e.Position = length < e.Width ? length + 1 : e.Width;
            PlaceFieldCursor(e);
            return false;
        case KeyIns:
            if (e.Kind != FieldKind::YesNo) {
                e.Insert = !e.Insert;
                ShowShape(e);
            }
            return false;
        case KeyDel:
            if (e.Position <= length) {
                RemoveAt(e.Text, e.Position);
                ShowField(e, e.Text);
                PlaceFieldCursor(e);
            }
            return false;
        case KeyBackspace:
            if (e.Position > 1) {
                --e.Position;
                RemoveAt(e.Text, e.Position);
                ShowField(e, e.Text);
                PlaceFieldCursor(e);
            }
            return false;
        case KeyAltD:
            e.Text = ShortString();
            e.Position = 1;
            ShowField(e, e.Text);
            PlaceFieldCursor(e);
            return false;
        case KeyPointerUp:
        case KeyPointerDown:
            return false;
        default:
            break;
    }
    if (key < 32 || key > 126) {
        FieldBeep();
        return false;
    }
    if (!Accepts(e, key)) {
        FieldBeep();
        return false;
    }
    PutChar(e, static_cast<char>(key));
    ShowField(e, e.Text);
    PlaceFieldCursor(e);
    // A yes/no field is answered by its letter.
    return e.Kind == FieldKind::YesNo;
}

// A typed character beyond ASCII: a text field takes its code page glyph.
// Path fields do not (the folders they name are made on this machine by
// those bytes); numbers and yes/no never.
void ApplyGlyph(Entry& e, uint8_t glyph) {
    if (glyph == 0 || e.Kind != FieldKind::Text) {
        FieldBeep();
        return;
    }
    PutChar(e, static_cast<char>(glyph));
    ShowField(e, e.Text);
    PlaceFieldCursor(e);
}

}  // namespace

// Runs the editor until Enter, the left button, Esc, the right button or a
// yes/no letter; the caller's cursor comes back as it was.
FieldOutcome EditField(uint8_t col, uint8_t row, uint8_t width, const PromptStyle& style,
                       FieldKind kind, ShortString& text) {
    if (col < 1 || col > GridColumns)
        col = 1;
    if (col + width - 1 > GridColumns)
        col = static_cast<uint8_t>(GridColumns + 1 - width);
    if (row < 1 || row > GridRows)
        row = 1;

    Entry e{col,  row, width, MakeAttr(style.FieldFg, style.FieldBg), style.PadChar, kind,
            text, 0,   false};
    e.Text.Cut(width);
    e.Position = e.Text.size() < width ? e.Text.size() + 1 : width;

    SavedCursor caller;
    ReadCursor(caller.Column, caller.Row, caller.Start, caller.End);
    ShowShape(e);
    ShowField(e, e.Text);
    PlaceFieldCursor(e);

    // A paste types into an open field; a yes/no question takes none.
    PasteUse pasteBefore =
        SetPasteUse(kind == FieldKind::YesNo ? PasteUse::Refuse : PasteUse::FirstLine);
    uint8_t key = 0;
    bool accepted = false;
    for (bool done = false; !done;) {
        FieldKey typed = FetchFieldKey();
        key = typed.Code;
        if (key == 0) {
            ApplyGlyph(e, typed.Glyph);
            continue;
        }
        if ((kind == FieldKind::UpperText || kind == FieldKind::YesNo) && key >= 'a' &&
            key <= 'z') {
            key = static_cast<uint8_t>(key - 'a' + 'A');
        }
        if (key == KeyEnter || key == KeyLeftButton) {
            text = e.Text;
            accepted = done = true;
        } else if (key == KeyEsc || key == KeyRightButton) {
            done = true;
        } else if (Apply(e, key)) {
            text = e.Text;
            accepted = done = true;
        }
    }

    SetPasteUse(pasteBefore);
    ShowField(e, text);
    MoveCursor(caller.Column, caller.Row);
    SetCursorShape(caller.Start, caller.End);
    return FieldOutcome{key, accepted};
}

// A short low tone.
void FieldBeep() {
    PlayTone(500, 50);
}

}  // namespace tarv::console
