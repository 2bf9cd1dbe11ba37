/*
 * Guards a rebuild of the table with a marker file, whose lock shows that the rebuild is running
 * and whose note tells how to undo it if it stopped. TakeRebuildMarker makes and locks the marker,
 * WriteRebuildNote records the backup's size and checksum, and ReleaseRebuildMarker removes the
 * file at the end. A marker without a lock is judged by its note: a backup that still matches is
 * copied back, a note that does not parse means the table was not yet touched, and a mismatch
 * changes nothing. The table must not be emptied before the note has been written.
 */
#include "editor/rebuild_marker.h"

#include <cstdio>
#include <vector>

#include "editor/area_names.h"
#include "editor/checksum.h"
#include "editor/copy_file.h"
#include "editor/retry.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// FormatRebuildNote writes fewer than 128 bytes, so one read of this size has room for a whole
// note.
constexpr size_t NoteLimit = 512;

// Below 0 until this program takes a marker; the lock held through this handle is what other
// programs test.
int ownMarker = -1;
platform::FileIdentity backupMade;
// A marker whose backup does not match is said once, not at every open.
platform::FileIdentity notMatchingSaid;
// May stay null; mending then goes on without a report.
void (*mendReporter)(const MendOutcome&) = nullptr;

const char* CommandWord(RebuildCommand command) {
    return command == RebuildCommand::Insert ? "insert" : "purge";
}

// The marker's bytes from its start (a note is short).
std::string ReadNoteText(int fd) {
    char text[NoteLimit];
    size_t got = 0;
    platform::SeekFile(fd, 0);
    if (platform::ReadBytes(fd, text, sizeof text, got) != platform::FileOk)
        return {};
    return std::string(text, got);
}

// The backup's size and checksum, read through fd from its start.
bool MeasureBackup(int fd, int64_t& size, uint32_t& crc) {
    // Shared between calls, so two measurements must not run at once.
    static uint8_t block[8192];
    size = 0;
    crc = 0;
    for (;;) {
        size_t got = 0;
        // Each read starts where the bytes counted so far end, so a short read leaves no gap. With
        // full reads, a file of 20000 bytes comes as 8192, 8192, 3616 and then 0, which ends the
        // loop.
        platform::SeekFile(fd, size);
        if (platform::ReadBytes(fd, block, sizeof block, got) != platform::FileOk)
            return false;
        if (got == 0)
            return true;
        crc = Crc32(crc, block, got);
        size += static_cast<int64_t>(got);
    }
}

// The state of the marker open on fd (whose lock is known to be free), and
// the backup opened into backup when it matches.
MarkerState Judge(int fd, RebuildNote& note, int& backup, MendOutcome* found) {
    // Stays -1 unless the backup matches, so the caller has a handle to close only for
    // DeadMatching.
    backup = -1;
    if (!ParseRebuildNote(ReadNoteText(fd), note))
        return MarkerState::Unstarted;
    BindScratchFile();
    int64_t size = 0;
    uint32_t crc = 0;
    int in = -1;
    bool measured = platform::OpenOwnFile(ScratchFilePath().c_str(),
                                          platform::AccessRead | platform::ShareDenyNone,
                                          in) == platform::FileOk &&
                    MeasureBackup(in, size, crc);
    // Both must agree, or a backup from some other rebuild could be copied over the table. The
    // handle that was measured is the one handed back, so the copy reads the same file even if the
    // name changes hands.
    if (measured && size == note.Size && crc == note.Checksum) {
        backup = in;
        return MarkerState::DeadMatching;
    }
    if (in >= 0)
        platform::CloseFile(in);
    if (found != nullptr) {
        found->First = std::string("An unfinished ") + CommandWord(note.Command) +
                       " was found, but " + ScratchFilePath() +
                       (measured ? " does not match it." : " cannot be read.");
        found->Second = std::string("Nothing changed; insert and purge wait until ") +
                        RebuildMarkerName + " is gone.";
    }
    return MarkerState::DeadNotMatching;
}

// Opens the marker there is, -1 when there is none.
int OpenExisting() {
    int fd = -1;
    platform::OpenMarker(RebuildMarkerName, false, fd);
    return fd;
}

// Opens and locks the marker there is, waiting out another holder like a
// held file: FileOk with fd -1 when there is none, RebuildHeld when the
// hold outlasts the retries.
int LockExisting(int& fd) {
    return RetryWhileHeld(OpenRetryMs, [&] {
        for (;;) {
            fd = OpenExisting();
            if (fd < 0)
                return platform::FileOk;
            if (platform::LockWholeMarker(fd) != platform::FileOk) {
                platform::CloseFile(fd);
                return RebuildHeld;
            }
            // Another mend removed it between the open and the lock.
            if (platform::StillNamed(fd))
                return platform::FileOk;
            platform::CloseFile(fd);
        }
    });
}

// Puts the table back from the matching backup and removes the marker.
bool PutBack(int backup, int marker) {
    // The marker goes only after a complete copy; a failed one leaves it for the next start. Its
    // handle is closed last, so the lock covers the whole copy.
    bool done = CopyHandleOver(backup, AreaFilePath()) == CopyDone;
    platform::CloseFile(backup);
    if (done) {
        platform::RemoveFile(RebuildMarkerName);
        platform::FlushDirectoryOf(RebuildMarkerName);
    }
    platform::CloseFile(marker);
    return done;
}

// The answer for a lock that outlasts the retries, and for TakeRebuildMarker when its tries run
// out.
MendOutcome BusyOutcome() {
    MendOutcome outcome;
    outcome.Found = MarkerState::Live;
    outcome.First = "TARVREA.DAT is being rebuilt by another program;";
    outcome.Second = "nothing was done, try again later.";
    return outcome;
}

}  // namespace

std::string FormatRebuildNote(const RebuildNote& note) {
    char text[128];
    std::snprintf(text, sizeof text, "tarv rebuild\ncommand %s\nsize %lld\nchecksum %08x\nend\n",
                  CommandWord(note.Command), static_cast<long long>(note.Size),
                  static_cast<unsigned>(note.Checksum));
    return text;
}

bool ParseRebuildNote(std::string_view text, RebuildNote& note) {
    // Room for the 15 characters that %15s allows and the closing null.
    char word[16];
    long long size = -1;
    unsigned crc = 0;
    int used = 0;
    // The last line is whole only with its line end.
    if (!text.ends_with("\nend\n"))
        return false;
    std::string copy(text);
    // The count is 3 because %n does not add to it. used must equal the whole length, so anything
    // beyond the note is refused: a purge note with size 100 and checksum 00000abc is 58 bytes
    // long, and %n must give 58.
    if (std::sscanf(copy.c_str(), "tarv rebuild\ncommand %15s\nsize %lld\nchecksum %8x\nend\n%n",
                    word, &size, &crc, &used) != 3 ||
        used != static_cast<int>(copy.size()) || size < 0)
        return false;
    std::string command = word;
    if (command != "insert" && command != "purge")
        return false;
    // note is set only here, so a refused text leaves it as it was.
    note = {command == "insert" ? RebuildCommand::Insert : RebuildCommand::Purge, size, crc};
    return true;
}

MarkerState ExamineRebuildMarker(MendOutcome* found) {
    int fd = OpenExisting();
    if (fd < 0)
        return MarkerState::Absent;
    MarkerState state = MarkerState::Live;
    // This function only looks and takes no lock. A marker locked by another program is Live
    // without its note being read.
    if (!platform::MarkerLockedByOthers(fd)) {
        RebuildNote note;
        int backup = -1;
        state = Judge(fd, note, backup, found);
        if (backup >= 0)
            platform::CloseFile(backup);
    }
    platform::CloseFile(fd);
    return state;
}

std::string MendOutcome::Text() const {
    return Second.empty() ? First : First + " " + Second;
}

MendOutcome MendUnfinishedRebuild() {
    MendOutcome outcome;
    int fd = -1;
    // Nothing is judged or changed without the lock, since the holder may be in the middle of its
    // rebuild.
    if (LockExisting(fd) != platform::FileOk)
        return BusyOutcome();
    if (fd < 0)
        return outcome;
    RebuildNote note;
    int backup = -1;
    outcome.Found = Judge(fd, note, backup, &outcome);
    switch (outcome.Found) {
        case MarkerState::Unstarted:
            // The table was never touched: the marker alone goes.
            platform::RemoveFile(RebuildMarkerName);
            platform::CloseFile(fd);
            break;
        case MarkerState::DeadMatching:
            // PutBack closes both handles, so this case closes neither.
            outcome.Mended = PutBack(backup, fd);
            outcome.First = std::string("An unfinished ") + CommandWord(note.Command) +
                            (outcome.Mended ? " was undone:" : " was found, but");
            outcome.Second = outcome.Mended
                                 ? "TARVREA.DAT was put back from " + ScratchFilePath() + "."
                                 : "TARVREA.DAT could not be put back; tried again next start.";
            break;
        default:
            // Remembered so that CheckRebuildBeside lets later opens through instead of asking for
            // the same mend again.
            if (outcome.Found == MarkerState::DeadNotMatching)
                notMatchingSaid = platform::IdentityOf(fd);
            platform::CloseFile(fd);
            break;
    }
    return outcome;
}

bool TakeRebuildMarker(MendOutcome& outcome) {
    outcome = {};
    // Another program may make or remove the marker between two steps here, so a lost round starts
    // over, up to 16 times.
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = -1;
        int made = platform::OpenMarker(RebuildMarkerName, true, fd);
        if (made == platform::FileOk) {
            // A look from another program between the creation and the lock
            // holds it for a moment; one that removed it makes us start over.
            RetryWhileHeld(OpenRetryMs, [&] {
                return platform::LockWholeMarker(fd) == platform::FileOk ? platform::FileOk
                                                                         : RebuildHeld;
            });
            // The marker counts as taken only if its name still leads to this file and no other
            // program has it locked.
            if (platform::StillNamed(fd) && !platform::MarkerLockedByOthers(fd)) {
                ownMarker = fd;
                return true;
            }
            platform::CloseFile(fd);
            continue;
        }
        if (made != platform::FileExists) {
            outcome.Found = MarkerState::DeadNotMatching;
            outcome.First =
                std::string("The rebuild marker ") + RebuildMarkerName + " cannot be made;";
            outcome.Second = "nothing was changed.";
            return false;
        }
        outcome = MendUnfinishedRebuild();
        // Only a marker that was gone, or was removed as Unstarted, allows another try. A rebuild
        // undone here still answers false, so the caller can show the outcome and does not go on
        // with its command.
        if (outcome.Found != MarkerState::Absent && outcome.Found != MarkerState::Unstarted)
            return false;
    }
    outcome = BusyOutcome();
    return false;
}

bool WriteRebuildNote(const RebuildNote& note) {
    std::string text = FormatRebuildNote(note);
    size_t put = 0;
    // The steps run in this order and stop at the first failure. Truncating first leaves no tail
    // of an older note, and the flushes come before success is reported, because the caller
    // empties the table relying on this note.
    return platform::TruncateFileTo(ownMarker, 0) == platform::FileOk &&
           platform::SeekFile(ownMarker, 0) == platform::FileOk &&
           platform::WriteBytes(ownMarker, text.data(), text.size(), put, true) ==
               platform::FileOk &&
           put == text.size() && platform::FlushToDisk(ownMarker) == platform::FileOk &&
           platform::FlushDirectoryOf(RebuildMarkerName) == platform::FileOk;
}

void ReleaseRebuildMarker() {
    if (ownMarker < 0)
        return;
    // The name goes before the handle is closed. A program that was waiting for the lock then
    // finds through StillNamed that the marker is gone, and does not take a finished rebuild for a
    // broken one.
    platform::RemoveFile(RebuildMarkerName);
    platform::FlushDirectoryOf(RebuildMarkerName);
    platform::CloseFile(ownMarker);
    backupMade = {};
}

bool OwnRebuildLive() {
    return ownMarker >= 0;
}

void SetRebuildBackup(const platform::FileIdentity& backup) {
    backupMade = backup;
}

bool IsRebuildBackup(int fd) {
    // With no backup recorded every file passes; once one is recorded, only that same file does,
    // whatever has its name.
    return !backupMade.Known || platform::IdentityOf(fd) == backupMade;
}

void SetMendReporter(void (*report)(const MendOutcome&)) {
    mendReporter = report;
}

// The one query of every open: a marker that is not there costs one failed
// open.
int CheckRebuildBeside() {
    // The program's own rebuild opens the table too and must not be stopped by its own marker.
    if (OwnRebuildLive())
        return platform::FileOk;
    int fd = OpenExisting();
    if (fd < 0)
        return platform::FileOk;
    bool live = platform::MarkerLockedByOthers(fd);
    bool said = notMatchingSaid.Known && platform::IdentityOf(fd) == notMatchingSaid;
    platform::CloseFile(fd);
    // The lock is weighed first: even a marker already reported as not matching gives RebuildHeld
    // while another program holds it.
    return live ? RebuildHeld : said ? platform::FileOk : MendNeeded;
}

void MendBeside() {
    MendOutcome outcome = MendUnfinishedRebuild();
    // Absent and Unstarted leave First empty, so they pass without a report, as does a rebuild
    // still running elsewhere.
    if (!outcome.First.empty() && outcome.Found != MarkerState::Live && mendReporter != nullptr)
        mendReporter(outcome);
}

}  // namespace tarv::editor
