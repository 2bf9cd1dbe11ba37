// The keyboard's decisions: the settings it reads, the key queue with its
// escape time, and the pointer as its reports move it.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_queue.h"
#include "platform/plain_text.h"
#include "platform/pointer_track.h"
#include "platform/settings.h"

namespace {

using namespace tarv::platform;

// EscapeDelayMs accepts digits alone, with a value from 0 to 2000. Other text gives the default of
// 200, not the nearest limit: "2001" becomes 200, not 2000. Leading zeros are fine, so "007" is 7,
// while a sign, a space or a unit spoils the whole text.
TEST(Settings, EscapeDelayIsWholeMillisecondsUpToTwoSeconds) {
    const struct {
        const char* text;
        int ms;
    } cases[] = {
        {nullptr, 200},
        {"", 200},
        {"0", 0},
        {"1500", 1500},
        {"2000", 2000},
        {"2001", 200},
        {"-5", 200},
        {"+5", 200},
        {" 5", 200},
        {"5ms", 200},
        {"abc", 200},
        {"007", 7},
        {"99999999999999999999", 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeDelayMs(c.text), c.ms) << (c.text ? c.text : "(unset)");
}

// The three switches read their text by different rules: the pointer needs exactly "1", true
// colour takes either of two exact words, and colour off is met by "0" as well as "1" and refused
// only when empty or unset.
TEST(Settings, PointerColourAndTrueColour) {
    EXPECT_TRUE(PointerWanted("1"));
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce, and the loop would not compile.
    for (const char* no : {static_cast<const char*>(nullptr), "", "0", "yes", "11", "1 "})
        EXPECT_FALSE(PointerWanted(no)) << (no ? no : "(unset)");
    EXPECT_TRUE(TrueColourWanted("truecolor"));
    EXPECT_TRUE(TrueColourWanted("24bit"));
    EXPECT_FALSE(TrueColourWanted(nullptr));
    EXPECT_FALSE(TrueColourWanted("256color"));
    EXPECT_TRUE(ColourOffWanted("1"));
    EXPECT_TRUE(ColourOffWanted("0"));
    EXPECT_FALSE(ColourOffWanted(""));
    EXPECT_FALSE(ColourOffWanted(nullptr));
}

// Puts bytes into the queue as a read would.
void Feed(KeyQueue& queue, const std::string& bytes) {
    size_t room = 0;
    uint8_t* space = QueueSpace(queue, room);
    // A fatal assertion leaves only this helper, not the calling test, so input that is too long
    // puts nothing in the queue and the test goes on to its own checks.
    ASSERT_LE(bytes.size(), room);
    for (size_t i = 0; i < bytes.size(); ++i)
        space[i] = static_cast<uint8_t>(bytes[i]);
    // The count is handed over after the bytes are in place, since QueueSpace only lends the
    // memory.
    QueueAdded(queue, bytes.size());
}

// The keys ready, as text: characters as they are, scan codes as "<s>".
std::string TakeAll(KeyQueue& queue) {
    std::string keys;
    KeyPress key;
    while (TakeKey(queue, key)) {
        // Break is tested first, and the scan code is used only when there is no character, so the
        // up arrow shows as "<72>".
        if (key.Break)
            keys += "<break>";
        else if (key.Char != 0)
            keys += static_cast<char>(key.Char);
        else
            keys += "<" + std::to_string(key.Scan) + ">";
    }
    return keys;
}

TEST(KeyQueue, LoneEscWaitsForTheEscapeTimeThenIsEsc) {
    KeyQueue queue;
    Feed(queue, "\x1b");
    // True means that the bytes left could still grow into a sequence and no key is ready, so the
    // caller should wait. Once the time is noted as over, the same byte decodes to a plain Esc.
    EXPECT_TRUE(DecodeQueued(queue, DefaultEraseByte));
    EXPECT_FALSE(KeyReady(queue));
    NoteEscapeTimeOver(queue);
    EXPECT_FALSE(DecodeQueued(queue, DefaultEraseByte));
    EXPECT_EQ(TakeAll(queue), "\x1b");
}

TEST(KeyQueue, TheRestArrivingInTimeMakesOneKey) {
    KeyQueue queue;
    Feed(queue, "\x1b");
    EXPECT_TRUE(DecodeQueued(queue, DefaultEraseByte));
    Feed(queue, "[A");
    EXPECT_FALSE(DecodeQueued(queue, DefaultEraseByte));
    EXPECT_EQ(TakeAll(queue), "<72>");
    // A count of zero shows that all three bytes went into the one key and none stays behind to be
    // read as text.
    EXPECT_EQ(queue.Count, 0u);
}

TEST(KeyQueue, NewBytesGetTheirOwnEscapeTime) {
    KeyQueue queue;
    Feed(queue, "a\x1b");
    EXPECT_FALSE(DecodeQueued(queue, DefaultEraseByte));  // 'a' is ready: decided later
    EXPECT_EQ(TakeAll(queue), "a");
    // With 'a' taken, the ESC is all that is left, so the same call that gave false now asks for
    // the wait.
    EXPECT_TRUE(DecodeQueued(queue, DefaultEraseByte));
    NoteEscapeTimeOver(queue);
    // The expired time covered the lone ESC. A byte that arrives before the next decode makes ESC
    // [ an open sequence again, with a wait of its own.
    Feed(queue, "[");
    EXPECT_TRUE(DecodeQueued(queue, DefaultEraseByte));
}

TEST(KeyQueue, BreakGoesBeforeKeysTyped) {
    KeyQueue queue;
    Feed(queue, "xy");
    DecodeQueued(queue, DefaultEraseByte);
    // The break is queued after x and y were decoded and still comes out ahead of them.
    QueueBreakFirst(queue);
    EXPECT_EQ(TakeAll(queue), "<break>xy");
}

TEST(KeyQueue, PointerReportsMoveThePointerAndGiveNoKey) {
    KeyQueue queue;
    queue.Pointer.On = true;
    PlaceTrackedPointer(queue.Pointer, 39, 12);
    // The first report sets the reference point at 10,10 and presses the left button. The second
    // is three rows higher in the same column, so the pointer goes from row 12 to 9 and column 39
    // stays. Only the k is left as a key.
    Feed(queue, "\x1b[<0;10;10M\x1b[<35;10;7Mk");
    EXPECT_FALSE(DecodeQueued(queue, DefaultEraseByte));
    EXPECT_EQ(TakeAll(queue), "k");
    PointerState state = TakePointerState(queue.Pointer);
    EXPECT_TRUE(state.Left);
    EXPECT_EQ(state.Column, 39);
    EXPECT_EQ(state.Row, 9);
}

// The keys ready, as text, pasted ones in braces and a paste's end as "|".
std::string TakeMarked(KeyQueue& queue) {
    std::string keys;
    KeyPress key;
    while (TakeKey(queue, key)) {
        // The paste marks come before Break and the scan code, so a pasted byte 3 shows as text in
        // braces and a wrongly decoded one would stand out.
        if (key.PasteEnd)
            keys += "|";
        else if (key.Pasted)
            keys += std::string("{") + static_cast<char>(key.Char) + "}";
        else if (key.Break)
            keys += "<break>";
        else if (key.Char != 0)
            keys += static_cast<char>(key.Char);
        else
            keys += "<" + std::to_string(key.Scan) + ">";
    }
    return keys;
}

// Between ESC [ 200 ~ and ESC [ 201 ~ every byte is text, also the bytes of
// key sequences and the break and stop keys; after the end keys are keys again.
TEST(KeyQueue, APasteIsTextUpToItsEnd) {
    // The second case sends ESC [ A inside the paste and again after it: three characters the
    // first time, scan code 72 the second. The last case has no end, and its q is delivered
    // without waiting for one.
    const struct {
        std::string Bytes;
        std::string Keys;
    } cases[] = {
        {"\x1b[200~ab\r\x1b[201~c", "{a}{b}{\r}|c"},
        {"\x1b[200~\x03\x1a\x1b[A\x1b[201~\x1b[A", "{\x03}{\x1a}{\x1b}{[}{A}|<72>"},
        {"\x1b[200~\x1b[201~", "|"},
        {"x\x1b[200~q", "x{q}"},
    };
    for (const auto& c : cases) {
        KeyQueue queue;
        Feed(queue, c.Bytes);
        DecodeQueued(queue, DefaultEraseByte);
        EXPECT_EQ(TakeMarked(queue), c.Keys) << c.Bytes;
    }
}

// The end sequence split across reads is still the end; a partial one that
// stays partial is text.
TEST(KeyQueue, APasteEndSplitAcrossReads) {
    KeyQueue queue;
    Feed(queue, "\x1b[200~z\x1b[20");
    EXPECT_FALSE(DecodeQueued(queue, DefaultEraseByte));
    EXPECT_EQ(TakeMarked(queue), "{z}");
    // The z made the first decode return false. With it taken, ESC [20 may still become the end
    // mark, so the queue waits until "1~" completes it.
    EXPECT_TRUE(DecodeQueued(queue, DefaultEraseByte));
    Feed(queue, "1~k");
    DecodeQueued(queue, DefaultEraseByte);
    EXPECT_EQ(TakeMarked(queue), "|k");

    KeyQueue cut;
    Feed(cut, "\x1b[200~\x1b[2");
    EXPECT_TRUE(DecodeQueued(cut, DefaultEraseByte));
    // When the time runs out, the three held bytes become pasted text, but the paste itself stays
    // open, as InPaste shows.
    NoteEscapeTimeOver(cut);
    DecodeQueued(cut, DefaultEraseByte);
    EXPECT_EQ(TakeMarked(cut), "{\x1b}{[}{2}");
    EXPECT_TRUE(cut.InPaste);
}

TEST(KeyQueue, AFullQueueHasNoRoom) {
    KeyQueue queue;
    Feed(queue, std::string(KeyQueue::Size, 'a'));
    // Starting from 1 proves that QueueSpace writes the 0 itself.
    size_t room = 1;
    QueueSpace(queue, room);
    EXPECT_EQ(room, 0u);
    EXPECT_FALSE(DecodeQueued(queue, DefaultEraseByte));
    EXPECT_EQ(TakeAll(queue), std::string(KeyQueue::Size, 'a'));
    QueueSpace(queue, room);
    EXPECT_EQ(room, KeyQueue::Size);
}

PointerReport Report(int button, int column, int row, bool release = false) {
    return PointerReport{button, column, row, release};
}

TEST(PointerTrack, FirstReportOnlyTellsWhereLaterOnesMove) {
    PointerTrack track;
    track.On = true;
    PlaceTrackedPointer(track, 39, 12);
    ApplyPointerReport(track, Report(35, 5, 5));
    EXPECT_EQ(TakePointerState(track).Column, 39);
    // Measured from the first report at 5,5, this one is three columns right and two rows up: 39 +
    // 3 = 42 and 12 - 2 = 10.
    ApplyPointerReport(track, Report(35, 8, 3));
    PointerState state = TakePointerState(track);
    EXPECT_EQ(state.Column, 42);
    EXPECT_EQ(state.Row, 10);
    EXPECT_FALSE(state.Left || state.Right);
}

TEST(PointerTrack, MotionStaysOnTheGrid) {
    PointerTrack track;
    track.On = true;
    // Positions count from 0 and are held to columns 0 to 79 and rows 0 to 24, both when placed
    // and when moved.
    PlaceTrackedPointer(track, 200, -3);
    PointerState placed = TakePointerState(track);
    EXPECT_EQ(placed.Column, 79);
    EXPECT_EQ(placed.Row, 0);
    ApplyPointerReport(track, Report(35, 500, 500));
    ApplyPointerReport(track, Report(35, 0, 0));
    PointerState state = TakePointerState(track);
    EXPECT_EQ(state.Column, 0);
    EXPECT_EQ(state.Row, 0);
    ApplyPointerReport(track, Report(35, 9000, 9000));
    state = TakePointerState(track);
    EXPECT_EQ(state.Column, 79);
    EXPECT_EQ(state.Row, 24);
}

TEST(PointerTrack, APressIsReadOnceEvenWhenReleasedBeforeTheReading) {
    PointerTrack track;
    track.On = true;
    // A first report does not move the pointer, but its button counts.
    ApplyPointerReport(track, Report(0, 1, 1));
    ApplyPointerReport(track, Report(0, 1, 1, true));
    EXPECT_TRUE(TakePointerState(track).Left);
    EXPECT_FALSE(TakePointerState(track).Left);
    // Without a release the button stays down, so a second reading sees it again, unlike the
    // finished click above.
    ApplyPointerReport(track, Report(2, 1, 1));
    PointerState held = TakePointerState(track);
    EXPECT_TRUE(held.Right);
    EXPECT_TRUE(TakePointerState(track).Right);  // still down
}

TEST(PointerTrack, WheelMiddleAndMotionPressNothing) {
    PointerTrack track;
    track.On = true;
    // Only a plain press of button 0 or 2 counts; 32 is the left button's number with the motion
    // flag added.
    for (int button : {1, 32, 35, 64, 65, 128})
        ApplyPointerReport(track, Report(button, 1, 1));
    PointerState state = TakePointerState(track);
    EXPECT_FALSE(state.Left || state.Right);
}

TEST(PointerTrack, DiscardForgetsOneButtonsPressesAndOffIgnoresReports) {
    PointerTrack track;
    track.On = true;
    ApplyPointerReport(track, Report(0, 1, 1));
    ApplyPointerReport(track, Report(0, 1, 1, true));
    ApplyPointerReport(track, Report(2, 1, 1));
    ApplyPointerReport(track, Report(2, 1, 1, true));
    // True picks the left button; the right one's finished click must survive for the next
    // reading.
    DiscardPresses(track, true);
    PointerState state = TakePointerState(track);
    EXPECT_FALSE(state.Left);
    EXPECT_TRUE(state.Right);

    // On is left at its default here, so the press is dropped.
    PointerTrack off;
    ApplyPointerReport(off, Report(0, 1, 1));
    EXPECT_FALSE(TakePointerState(off).Left);
}

TEST(PlainText, ControlBytesShowAsPicturesButBellAndLineEnds) {
    // Raw output puts a carriage return before each line feed. The explicit length of 4 carries
    // the zero byte into the string, where a plain literal would end early; it comes out as a
    // blank.
    const struct {
        std::string text;
        bool raw;
        std::string out;
    } cases[] = {
        {"ab\ncd", false, "ab\ncd"}, {"ab\ncd", true, "ab\r\ncd"},
        {"\r\a", true, "\r\a"},      {std::string("\x01\x1b\x7f\x00", 4), false, "☺←⌂ "},
        {"\xB0\xDB", false, "░█"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendPlainText(c.text, c.raw, out);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
