// The rebuild marker's states, as the files beside the table leave them, and
// what the mend does in each; the note it holds.
#include "editor/store/rebuild_marker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/store/area_file.h"
#include "editor/store/checksum.h"
#include "editor/store/io_places.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

// Record i is RecordSize bytes of first + i, so tables with the same first byte share their
// beginning: Records(5, 0x20) is Records(6, 0x20) without its last record, while Records(6, 0x40)
// has the same length and other bytes.
std::vector<uint8_t> Records(int n, uint8_t first) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i)
        bytes.insert(bytes.end(), RecordSize, static_cast<uint8_t>(first + i));
    return bytes;
}

// Describes a backup by its size in bytes and its checksum, so a note made from one set of bytes
// stops fitting once the backup is cut short or changed.
RebuildNote NoteOf(const std::vector<uint8_t>& backup) {
    return {RebuildCommand::Purge, static_cast<int64_t>(backup.size()),
            Crc32(0, backup.data(), backup.size())};
}

void WriteText(const char* name, const std::string& text) {
    WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(RebuildNote, RoundTripsAndRefusesWhatIsNotAWholeNote) {
    const RebuildNote note{RebuildCommand::Insert, 5120, 0xDEADBEEF};
    const std::string text = FormatRebuildNote(note);
    RebuildNote read;
    ASSERT_TRUE(ParseRebuildNote(text, read));
    EXPECT_EQ(read, note);
    // Each proper prefix is tried, from the empty text to the note less its last character, so a
    // write broken off anywhere is never taken for a whole note.
    for (size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(ParseRebuildNote(text.substr(0, cut), read)) << cut;
    EXPECT_FALSE(ParseRebuildNote(text + "x", read));
    std::string otherCommand = text;
    // Both words have six letters, so the length stays the same and only the unknown command can
    // cause the refusal.
    otherCommand.replace(otherCommand.find("insert"), 6, "delete");
    EXPECT_FALSE(ParseRebuildNote(otherCommand, read));
    for (RebuildCommand command : {RebuildCommand::Purge, RebuildCommand::Replace}) {
        const RebuildNote other{command, 256, 7};
        ASSERT_TRUE(ParseRebuildNote(FormatRebuildNote(other), read));
        EXPECT_EQ(read, other);
    }
    // A round trip would pass with any spelling the two functions agree on; this pins the word in
    // the text itself.
    EXPECT_NE(FormatRebuildNote({RebuildCommand::Replace, 256, 7}).find("command replace\n"),
              std::string::npos);
}

// The checksum is the CRC-32 of zip and PNG.
TEST(RebuildNote, ChecksumIsTheCommonCrc32) {
    const std::string check = "123456789";
    // 0xCBF43926 is the published check value of this CRC for the nine digits.
    EXPECT_EQ(Crc32(0, reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(IoPlaces, EachStepHasAPlaceOfItsOwn) {
    // j starts after i, so each pair is compared once and no place with itself.
    for (size_t i = 0; i < std::size(AllPlaces); ++i)
        for (size_t j = i + 1; j < std::size(AllPlaces); ++j)
            EXPECT_NE(AllPlaces[i], AllPlaces[j]) << i << " " << j;
}

// Each state the files can be in, what ExamineRebuildMarker sees, and what
// the mend then leaves of the table and the marker.
TEST(RebuildMarker, StatesAndTheirMends) {
    // The table on disk is the first two of the backup's six records, as if a rebuild had stopped
    // partway. Whether it has two or six afterwards tells if the mend copied the backup back.
    const std::vector<uint8_t> whole = Records(6, 0x20);
    const std::vector<uint8_t> shortTable = Records(2, 0x20);
    struct Case {
        const char* Name;
        bool Marker;
        std::string Note;
        std::vector<uint8_t> Backup;
        bool LockedByAnother;
        MarkerState Expected;
        std::vector<uint8_t> TableAfter;
        bool MarkerAfter;
    } cases[] = {
        {"absent", false, "", whole, false, MarkerState::Absent, shortTable, false},
        {"live", true, FormatRebuildNote(NoteOf(whole)), whole, true, MarkerState::Live, shortTable,
         true},
        {"dead, matching", true, FormatRebuildNote(NoteOf(whole)), whole, false,
         MarkerState::DeadMatching, whole, false},
        {"dead, backup changed", true, FormatRebuildNote(NoteOf(whole)), Records(6, 0x40), false,
         MarkerState::DeadNotMatching, shortTable, true},
        {"dead, backup cut short", true, FormatRebuildNote(NoteOf(whole)), Records(5, 0x20), false,
         MarkerState::DeadNotMatching, shortTable, true},
        {"dead before its note was whole", true, "tarv rebuild\ncomm", whole, false,
         MarkerState::Unstarted, shortTable, false},
    };
    for (const Case& c : cases) {
        fake::Reset();
        filetest::TempDir dir;
        WriteWholeFile(AreaFileName, shortTable);
        WriteWholeFile(ScratchFileName, c.Backup);
        BindAreaFile();
        BindScratchFile();
        if (c.Marker)
            WriteText(RebuildMarkerName, c.Note);
        // Another open file description's lock stands for another program.
        int other = c.LockedByAnother ? ::open(RebuildMarkerName, O_RDWR) : -1;
        if (other >= 0) {
            // Zeroed start and length make the lock cover the whole file, and F_OFD_SETLK needs
            // l_pid to be 0. A plain F_SETLK lock would not conflict within this one process.
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &f), 0) << c.Name;
        }
        EXPECT_EQ(ExamineRebuildMarker(), c.Expected) << c.Name;
        MarkerWatch watch;
        // The mend has to find the same state as the look before it, so looking must not disturb
        // the marker.
        MendOutcome outcome = MendUnfinishedRebuild(watch);
        EXPECT_EQ(outcome.Found, c.Expected) << c.Name;
        // An unstarted rebuild loses its marker too but does not count as mended, since its table
        // was not touched.
        EXPECT_EQ(outcome.Mended, c.Expected == MarkerState::DeadMatching) << c.Name;
        EXPECT_EQ(ReadWholeFile(AreaFileName), c.TableAfter) << c.Name;
        // The backup survives in each state, even when it has just been copied back.
        EXPECT_EQ(ReadWholeFile(ScratchFileName), c.Backup) << c.Name;
        EXPECT_EQ(::access(RebuildMarkerName, F_OK) == 0, c.MarkerAfter) << c.Name;
        // Closed only after the checks, because closing drops the lock and the live case needs it
        // during both the look and the mend.
        if (other >= 0)
            ::close(other);
    }
}

}  // namespace
