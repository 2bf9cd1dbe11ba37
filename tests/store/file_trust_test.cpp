// Which files beside the table count as its own: the rule as a table of
// cases, then the marker and backup it refuses on disk, left as they are.
#include "editor/store/file_trust.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/store/area_file.h"
#include "editor/store/checksum.h"
#include "editor/store/rebuild_marker.h"
#include "platform/durable_files.h"
#include "platform/file_facts.h"
#include "platform/result_codes.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;
using platform::FileFacts;

// The table: owner 1000, group 50, rw-r--r--, on device 7.
FileFacts Table(uint32_t mode = 0644) {
    // The inode is 100 here and 200 in File below, on the same device, so the two count as
    // different files until a case makes the inodes equal.
    return {true, true, 7, 100, 1000, 50, mode};
}

FileFacts File(uint32_t owner, uint32_t group, uint32_t mode) {
    return {true, true, 7, 200, owner, group, mode};
}

// JudgeFile compares a file's facts with the table's. The owner must be the table's or root, even
// if the table is open to all. Group and other write bits may go no further than the table's: 0664
// beside 0644 adds the group's write bit and gives WiderWrite, while beside 0664 with the same
// group it is accepted.
TEST(FileTrust, TheRuleAsATableOfCases) {
    // Each of these three starts from facts that would be accepted and changes a single one, so
    // the verdict can come from nothing else.
    FileFacts fifo = File(1000, 50, 0644);
    fifo.Regular = false;
    FileFacts elsewhere = File(1000, 50, 0644);
    elsewhere.Device = 8;
    FileFacts sameFile = File(1000, 50, 0644);
    sameFile.Inode = 100;
    const struct Case {
        const char* Name;
        FileFacts File;
        FileFacts Table;
        FileTrust Expected;
    } cases[] = {
        {"the table's owner, its bits", File(1000, 50, 0644), Table(), FileTrust::Trusted},
        {"root's", File(0, 0, 0644), Table(), FileTrust::Trusted},
        {"the owner's own write bit on a read-only table", File(1000, 50, 0644), Table(0444),
         FileTrust::Trusted},
        {"another user's, in the table's group", File(65534, 50, 0644), Table(),
         FileTrust::OtherOwner},
        {"another user's, on a table all may write", File(65534, 50, 0644), Table(0666),
         FileTrust::OtherOwner},
        {"group-writable beside a table the group may not write", File(1000, 50, 0664), Table(),
         FileTrust::WiderWrite},
        {"group-writable, the table's group writes it too", File(1000, 50, 0664), Table(0664),
         FileTrust::Trusted},
        {"group-writable for another group", File(1000, 60, 0664), Table(0664),
         FileTrust::WiderWrite},
        {"another group, the table open to all", File(1000, 60, 0664), Table(0666),
         FileTrust::Trusted},
        {"writable by all beside a group table", File(1000, 50, 0666), Table(0664),
         FileTrust::WiderWrite},
        {"writable by all beside a table all may write", File(0, 0, 0666), Table(0666),
         FileTrust::Trusted},
        {"root's, but writable by all", File(0, 0, 0646), Table(), FileTrust::WiderWrite},
        {"a FIFO or device", fifo, Table(), FileTrust::NotPlain},
        {"on another file system", elsewhere, Table(), FileTrust::OtherDevice},
        {"the table itself", sameFile, Table(), FileTrust::TheTableItself},
        {"nothing known of it", FileFacts{}, Table(), FileTrust::Unreadable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeFile(c.File, c.Table), c.Expected) << c.Name;
}

TEST(FileTrust, SaysWhichFileAndWhy) {
    EXPECT_EQ(DistrustLine("TARVREA.$$J", FileTrust::OtherOwner),
              "TARVREA.$$J is not trusted: it belongs to another user.");
    EXPECT_EQ(DistrustLine("TARVREA.$$$", FileTrust::NotPlain),
              "TARVREA.$$$ is not trusted: it is not a plain file.");
}

// Each record is filled with one value of its own, counting up from first, so a shorter table with
// the same first value is the exact beginning of a longer one.
std::vector<uint8_t> Records(int n, uint8_t first) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i)
        bytes.insert(bytes.end(), RecordSize, static_cast<uint8_t>(first + i));
    return bytes;
}

// The note holds the command, the backup's size and its CRC-32. A note made from the very bytes of
// the backup is what lets the marker be judged DeadMatching.
std::string NoteText(const std::vector<uint8_t>& backup) {
    return FormatRebuildNote({RebuildCommand::Insert, static_cast<int64_t>(backup.size()),
                              Crc32(0, backup.data(), backup.size())});
}

void WriteText(const char* name, const std::string& text) {
    WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// lstat looks at the name itself, so a link counts as there even if its target is gone, and a FIFO
// is not opened.
bool NameThere(const char* name) {
    struct stat st;
    return ::lstat(name, &st) == 0;
}

// A dead insert whose backup would put the whole table back, made not the
// table's own in one way: nothing is read through it or changed, the mend
// says which file and why once, and then the table's opens go on.
TEST(FileTrust, AMarkerOrBackupNotTheTablesOwnIsLeftAsItIs) {
    // The table holds the first two of the backup's six records, as if an insert had stopped
    // partway. A mend that wrongly went ahead would therefore show as six records.
    const std::vector<uint8_t> whole = Records(6, 0x20);
    const std::vector<uint8_t> shortTable = Records(2, 0x20);
    // Only root may give a file to another user, so the two chown cases are skipped for anyone
    // else.
    const bool root = ::geteuid() == 0;
    // Spoil changes the finished set of files in one way, Expected is the state the marker is then
    // found in, and Said is the text the user gets.
    const struct Case {
        const char* Name;
        bool NeedsRoot;
        std::function<void()> Spoil;
        MarkerState Expected;
        std::string Said;
    } cases[] = {
        {"the marker a FIFO", false,
         [] {
             ::unlink(RebuildMarkerName);
             ::mkfifo(RebuildMarkerName, 0644);
         },
         MarkerState::Untrusted, "TARVREA.$$J is not trusted: it is not a plain file."},
        {"the marker a link to a note elsewhere", false,
         [&] {
             ::rename(RebuildMarkerName, "NOTE");
             (void)!::symlink("NOTE", RebuildMarkerName);
         },
         MarkerState::Untrusted, "TARVREA.$$J is not trusted: it is not a plain file."},
        {"the marker writable by all", false, [] { ::chmod(RebuildMarkerName, 0666); },
         MarkerState::Untrusted, "TARVREA.$$J is not trusted: others may write it."},
        {"the marker another user's", true, [] { (void)!::chown(RebuildMarkerName, 65534, -1); },
         MarkerState::Untrusted, "TARVREA.$$J is not trusted: it belongs to another user."},
        {"the backup another user's", true, [] { (void)!::chown(ScratchFileName, 65534, -1); },
         MarkerState::Untrusted, "TARVREA.$$$ is not trusted: it belongs to another user."},
        {"the backup group-writable", false, [] { ::chmod(ScratchFileName, 0664); },
         MarkerState::Untrusted, "TARVREA.$$$ is not trusted: others may write it."},
        {"the backup a FIFO", false,
         [] {
             ::unlink(ScratchFileName);
             ::mkfifo(ScratchFileName, 0644);
         },
         MarkerState::Untrusted, "TARVREA.$$$ is not trusted: it is not a plain file."},
        {"the backup a link to a matching copy", false,
         [] {
             ::rename(ScratchFileName, "COPY");
             (void)!::symlink("COPY", ScratchFileName);
         },
         MarkerState::Untrusted, "TARVREA.$$$ is not trusted: it is not a plain file."},
        {"the backup the table itself", false,
         [] {
             ::unlink(ScratchFileName);
             (void)!::link(AreaFileName, ScratchFileName);
         },
         MarkerState::Untrusted, "TARVREA.$$$ is not trusted: it is TARVREA.DAT itself."},
        // The same files as they should be: mended.
        {"both the table's own", false, [] {}, MarkerState::DeadMatching,
         "An unfinished insert was undone: TARVREA.DAT was put back from TARVREA.$$$."},
    };
    for (const Case& c : cases) {
        if (c.NeedsRoot && !root)
            continue;
        fake::Reset();
        filetest::TempDir dir;
        // The modes are set outright after each write, so the umask of whoever runs the test
        // cannot decide whether a file counts as wider than the table.
        WriteWholeFile(AreaFileName, shortTable);
        ::chmod(AreaFileName, 0644);
        WriteWholeFile(ScratchFileName, whole);
        ::chmod(ScratchFileName, 0644);
        WriteText(RebuildMarkerName, NoteText(whole));
        ::chmod(RebuildMarkerName, 0644);
        // Spoiling comes last, after the note was made from the good backup. Size and checksum
        // still match where the contents are kept, so a refusal comes from what the file is, not
        // from what it holds.
        c.Spoil();
        BindAreaFile();
        BindScratchFile();
        const bool mended = c.Expected == MarkerState::DeadMatching;
        MarkerWatch watch;
        // The check beside an open only reports that a mend is needed, for a spoiled marker as for
        // a good one. The examination then names the state, and neither may change anything before
        // the mend runs.
        EXPECT_EQ(CheckRebuildBeside(watch), MendNeeded) << c.Name;
        EXPECT_EQ(ExamineRebuildMarker(), c.Expected) << c.Name;
        MendOutcome outcome = MendUnfinishedRebuild(watch);
        EXPECT_EQ(outcome.Found, c.Expected) << c.Name;
        EXPECT_EQ(outcome.Mended, mended) << c.Name;
        // A mend that went through is compared by its whole text. A refused one has a second line,
        // checked on its own below, so only the first is compared here.
        EXPECT_EQ(mended ? outcome.Text() : outcome.First, c.Said) << c.Name;
        // A listing after the mend shows nothing while the table is in doubt.
        EXPECT_EQ(LeftForTheSysop(ExamineRebuildMarker()), !mended) << c.Name;
        if (!mended) {
            EXPECT_EQ(outcome.Second,
                      "Nothing changed; insert and purge wait until TARVREA.$$J is gone.")
                << c.Name;
        }
        // In the case where the backup is a hard link to the table, this also shows that the table
        // was not emptied or rewritten through its other name.
        EXPECT_EQ(ReadWholeFile(AreaFileName), mended ? whole : shortTable) << c.Name;
        EXPECT_EQ(NameThere(RebuildMarkerName), !mended) << c.Name;
        // Said once: the opens of the table now pass it by.
        EXPECT_EQ(CheckRebuildBeside(watch), platform::FileOk) << c.Name;
        // Insert and purge are refused with the same words.
        if (!mended) {
            // The watch already lets the table's opens pass, but that must not let a new insert or
            // purge start over the old marker. A fresh outcome shows that the reason is given
            // again.
            MendOutcome taken;
            EXPECT_FALSE(TakeRebuildMarker(watch, taken)) << c.Name;
            EXPECT_EQ(taken.First, c.Said) << c.Name;
        }
        // Once the sysop has removed it, the next marker is met again.
        ::unlink(RebuildMarkerName);
        // After a mend the marker was already gone and the unlink above simply fails. In both
        // cases no marker is left, so the same watch must let the open through.
        EXPECT_EQ(CheckRebuildBeside(watch), platform::FileOk) << c.Name;
    }
}

// Whatever is under the names, a look never waits: a FIFO with a writer
// that never writes, as marker and as backup.
TEST(FileTrust, AFifoUnderTheNamesHangsNobody) {
    fake::Reset();
    filetest::TempDir dir;
    WriteWholeFile(AreaFileName, Records(2, 0x20));
    ASSERT_EQ(::mkfifo(RebuildMarkerName, 0644), 0);
    BindAreaFile();
    // Opening a FIFO for reading and writing does not wait for another end on Linux. The test thus
    // holds the write end open without sending anything, and a plain blocking read of the marker
    // would wait forever instead of meeting the end of the file.
    int writer = ::open(RebuildMarkerName, O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    MarkerWatch watch;
    EXPECT_EQ(ExamineRebuildMarker(), MarkerState::Untrusted);
    EXPECT_EQ(MendUnfinishedRebuild(watch).Found, MarkerState::Untrusted);
    ::close(writer);
    int fd = -1;
    EXPECT_NE(platform::OpenToInspect(RebuildMarkerName, fd), -1);
    EXPECT_FALSE(platform::FactsOf(fd).Regular);
    ::close(fd);
}

// A backup made by a user who may not give it the table's group keeps the
// user's own group, which must then get no more than everyone else: a
// group-writable table's bits are not for that group.
TEST(FileTrust, ABackupThatCannotTakeTheTablesGroupGivesItsOwnGroupNoMore) {
    // Root is needed both to hand the table to another owner and group and to become that user in
    // the child.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to make the copy as a user outside the table's group";
    filetest::TempDir dir;
    // The child creates FRESH as user 65534, who could not otherwise add a file to a directory
    // made by root.
    ASSERT_EQ(::chmod(".", 0777), 0);
    WriteWholeFile("TABLE", Records(2, 0x20));
    ASSERT_EQ(::chown("TABLE", 65534, 4243), 0);
    ASSERT_EQ(::chmod("TABLE", 0664), 0);
    // Giving up root cannot be undone, so it happens in a child and the later tests keep their
    // rights. The child leaves through _exit, which runs no destructors, so its copy of dir cleans
    // up nothing the parent still needs.
    pid_t pid = ::fork();
    if (pid == 0) {
        const gid_t own = 4244;
        // The order matters: the groups must be set while still root, since after setuid the
        // process may no longer change them. Clearing the list down to 4244 also makes sure that
        // the user is not in the table's group, 4243.
        bool ok = ::setgroups(1, &own) == 0 && ::setgid(own) == 0 && ::setuid(65534) == 0;
        int table = ::open("TABLE", O_RDONLY);
        int fresh = -1;
        ok = ok && table >= 0 && platform::CreateFreshLike("FRESH", table, fresh) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code only means something after a normal exit, so a child killed by a signal fails
    // here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat st {};
    ASSERT_EQ(::stat("FRESH", &st), 0);
    EXPECT_EQ(st.st_gid, 4244u);
    // The table's 0664 becomes 0644: the group's 6 is cut to the 4 that others have, because the
    // group on the copy is 4244 and not the one the write bit was meant for.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
