#include "editor/store/rebuild_marker.h"

#include <cstdio>
#include <vector>

#include "editor/store/area_names.h"
#include "editor/store/checksum.h"
#include "editor/store/copy_file.h"
#include "editor/store/file_trust.h"
#include "editor/store/retry.h"
#include "platform/file_facts.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr size_t NoteLimit = 512;

const char* CommandWord(RebuildCommand command) {
    switch (command) {
        case RebuildCommand::Insert:
            return "insert";
        case RebuildCommand::Replace:
            return "replace";
        case RebuildCommand::Purge:
            break;
    }
    return "purge";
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
    static uint8_t block[8192];
    size = 0;
    crc = 0;
    for (;;) {
        size_t got = 0;
        platform::SeekFile(fd, size);
        if (platform::ReadBytes(fd, block, sizeof block, got) != platform::FileOk)
            return false;
        if (got == 0)
            return true;
        crc = Crc32(crc, block, got);
        size += static_cast<int64_t>(got);
    }
}

// The table as it is now, which the files beside it are judged against.
platform::FileFacts TableFacts() {
    return platform::FactsOfName(AreaFilePath().c_str());
}

// The line for a marker found but left as it is.
std::string WaitLine() {
    return "Nothing changed; insert and purge wait until " + MarkerPath() + " is gone.";
}

void SayDistrust(MendOutcome* found, const std::string& name, FileTrust trust) {
    if (found != nullptr) {
        found->First = DistrustLine(name, trust);
        found->Second = WaitLine();
    }
}

// The state of the marker open on fd (the table's own, its lock known to
// be free), and the backup opened into backup when it matches. The backup
// is read only when it is the table's own too.
MarkerState Judge(int fd, RebuildNote& note, int& backup, MendOutcome* found) {
    backup = -1;
    if (!ParseRebuildNote(ReadNoteText(fd), note))
        return MarkerState::Unstarted;
    BindScratchFile();
    int in = -1;
    const int code = platform::OpenToInspect(ScratchFilePath().c_str(), in);
    if (in >= 0) {
        const FileTrust trust = JudgeOpened(code, in, TableFacts());
        if (trust != FileTrust::Trusted && trust != FileTrust::Unreadable) {
            platform::CloseFile(in);
            SayDistrust(found, ScratchFilePath(), trust);
            return MarkerState::Untrusted;
        }
    }
    int64_t size = 0;
    uint32_t crc = 0;
    bool measured = code == platform::FileOk && MeasureBackup(in, size, crc);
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
        found->Second = WaitLine();
    }
    return MarkerState::DeadNotMatching;
}

// The marker there is, opened without waiting on whatever is under its
// name and judged against the table.
struct FoundMarker {
    int Fd = -1;  // -1 when there is none
    FileTrust Trust = FileTrust::Trusted;
};

FoundMarker OpenExisting() {
    FoundMarker marker;
    const int code = platform::OpenMarker(MarkerPath().c_str(), false, marker.Fd);
    if (marker.Fd >= 0)
        marker.Trust = JudgeOpened(code, marker.Fd, TableFacts());
    return marker;
}

// Only a plain file can carry a lock that says a rebuild is live; one that
// is not the table's own still keeps us out while it is locked, since
// waiting changes nothing.
bool LockedByOthers(const FoundMarker& marker) {
    return marker.Trust != FileTrust::NotPlain && marker.Trust != FileTrust::Unreadable &&
           platform::MarkerLockedByOthers(marker.Fd);
}

// Opens and locks the marker there is, waiting out another holder like a
// held file: FileOk with fd -1 when there is none, RebuildHeld when the
// hold outlasts the retries. One that is not the table's own is not locked.
int LockExisting(FoundMarker& marker) {
    return RetryWhileHeld(OpenRetryMs, [&] {
        for (;;) {
            marker = OpenExisting();
            if (marker.Fd < 0)
                return platform::FileOk;
            if (marker.Trust != FileTrust::Trusted) {
                if (!LockedByOthers(marker))
                    return platform::FileOk;
                platform::CloseFile(marker.Fd);
                return RebuildHeld;
            }
            if (platform::LockWholeMarker(marker.Fd) != platform::FileOk) {
                platform::CloseFile(marker.Fd);
                return RebuildHeld;
            }
            // Another mend removed it between the open and the lock.
            if (platform::StillNamed(marker.Fd))
                return platform::FileOk;
            platform::CloseFile(marker.Fd);
        }
    });
}

// Puts the table back from the matching backup and removes the marker.
bool PutBack(int backup, int marker, StoreFault& fault) {
    bool done = CopyHandleOver(backup, AreaFilePath(), fault) == CopyDone;
    platform::CloseFile(backup);
    if (done) {
        platform::RemoveFile(MarkerPath().c_str());
        platform::FlushDirectoryOf(MarkerPath().c_str());
    }
    platform::CloseFile(marker);
    return done;
}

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
    char word[16];
    long long size = -1;
    unsigned crc = 0;
    int used = 0;
    // The last line is whole only with its line end.
    if (!text.ends_with("\nend\n"))
        return false;
    std::string copy(text);
    if (std::sscanf(copy.c_str(), "tarv rebuild\ncommand %15s\nsize %lld\nchecksum %8x\nend\n%n",
                    word, &size, &crc, &used) != 3 ||
        used != static_cast<int>(copy.size()) || size < 0)
        return false;
    const std::string command = word;
    for (RebuildCommand kind :
         {RebuildCommand::Insert, RebuildCommand::Purge, RebuildCommand::Replace}) {
        if (command == CommandWord(kind)) {
            note = {kind, size, crc};
            return true;
        }
    }
    return false;
}

MarkerState ExamineRebuildMarker(MendOutcome* found) {
    FoundMarker marker = OpenExisting();
    if (marker.Fd < 0)
        return MarkerState::Absent;
    MarkerState state = MarkerState::Live;
    if (LockedByOthers(marker)) {
        // Another program rebuilds the table now.
    } else if (marker.Trust != FileTrust::Trusted) {
        SayDistrust(found, MarkerPath(), marker.Trust);
        state = MarkerState::Untrusted;
    } else {
        RebuildNote note;
        int backup = -1;
        state = Judge(marker.Fd, note, backup, found);
        if (backup >= 0)
            platform::CloseFile(backup);
    }
    platform::CloseFile(marker.Fd);
    return state;
}

bool LeftForTheSysop(MarkerState state) {
    return state == MarkerState::DeadMatching || state == MarkerState::DeadNotMatching ||
           state == MarkerState::Untrusted;
}

std::string MendOutcome::Text() const {
    return Second.empty() ? First : First + " " + Second;
}

// A dead rebuild is undone only by one who may change its files: a marker
// open for reading only (no right to write it, or a read-only file system)
// is left as it is.
MendOutcome MendUnfinishedRebuild(MarkerWatch& watch) {
    platform::FileFacts& leftAlone = watch.LeftAlone;
    MendOutcome outcome;
    FoundMarker marker;
    if (LockExisting(marker) != platform::FileOk)
        return BusyOutcome();
    if (marker.Fd < 0) {
        leftAlone = {};
        return outcome;
    }
    int& fd = marker.Fd;
    if (marker.Trust != FileTrust::Trusted) {
        outcome.Found = MarkerState::Untrusted;
        SayDistrust(&outcome, MarkerPath(), marker.Trust);
        leftAlone = platform::FactsOf(fd);
        platform::CloseFile(fd);
        return outcome;
    }
    RebuildNote note;
    int backup = -1;
    outcome.Found = Judge(fd, note, backup, &outcome);
    const bool mayChange = platform::OpenForWriting(fd);
    switch (outcome.Found) {
        case MarkerState::Unstarted:
            // The table was never touched: the marker alone goes.
            if (!mayChange || platform::RemoveFile(MarkerPath().c_str()) != platform::FileOk)
                leftAlone = platform::FactsOf(fd);
            platform::CloseFile(fd);
            break;
        case MarkerState::DeadMatching:
            if (!mayChange) {
                platform::CloseFile(backup);
                outcome.First = std::string("An unfinished ") + CommandWord(note.Command) +
                                " was found, but " + MarkerPath() + " is read-only here.";
                outcome.Second = WaitLine();
                leftAlone = platform::FactsOf(fd);
                platform::CloseFile(fd);
                break;
            }
            {
                const platform::FileFacts before = platform::FactsOf(fd);
                outcome.Mended = PutBack(backup, fd, outcome.Fault);
                if (outcome.Fault)
                    return outcome;
                if (!outcome.Mended)
                    leftAlone = before;
            }
            outcome.First = std::string("An unfinished ") + CommandWord(note.Command) +
                            (outcome.Mended ? " was undone:" : " was found, but");
            outcome.Second = outcome.Mended
                                 ? "TARVREA.DAT was put back from " + ScratchFilePath() + "."
                                 : "TARVREA.DAT could not be put back; tried again next start.";
            break;
        default:
            leftAlone = platform::FactsOf(fd);
            platform::CloseFile(fd);
            break;
    }
    return outcome;
}

bool TakeRebuildMarker(MarkerWatch& watch, MendOutcome& outcome) {
    outcome = {};
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = -1;
        int made = platform::OpenMarker(MarkerPath().c_str(), true, fd);
        if (made == platform::FileOk) {
            // A look from another program between the creation and the lock
            // holds it for a moment; one that removed it makes us start over.
            RetryWhileHeld(OpenRetryMs, [&] {
                return platform::LockWholeMarker(fd) == platform::FileOk ? platform::FileOk
                                                                         : RebuildHeld;
            });
            if (platform::StillNamed(fd) && !platform::MarkerLockedByOthers(fd)) {
                watch.Own = fd;
                return true;
            }
            platform::CloseFile(fd);
            continue;
        }
        if (made != platform::FileExists) {
            outcome.Found = MarkerState::DeadNotMatching;
            outcome.First = std::string("The rebuild marker ") + MarkerPath() + " cannot be made;";
            outcome.Second = "nothing was changed.";
            return false;
        }
        outcome = MendUnfinishedRebuild(watch);
        if (outcome.Fault ||
            (outcome.Found != MarkerState::Absent && outcome.Found != MarkerState::Unstarted))
            return false;
    }
    outcome = BusyOutcome();
    return false;
}

bool WriteRebuildNote(const MarkerWatch& watch, const RebuildNote& note) {
    const int ownMarker = watch.Own;
    std::string text = FormatRebuildNote(note);
    size_t put = 0;
    return platform::TruncateFileTo(ownMarker, 0) == platform::FileOk &&
           platform::SeekFile(ownMarker, 0) == platform::FileOk &&
           platform::WriteBytes(ownMarker, text.data(), text.size(), put, true) ==
               platform::FileOk &&
           put == text.size() && platform::FlushToDisk(ownMarker) == platform::FileOk &&
           platform::FlushDirectoryOf(MarkerPath().c_str()) == platform::FileOk;
}

void ReleaseRebuildMarker(MarkerWatch& watch) {
    int& ownMarker = watch.Own;
    if (ownMarker < 0)
        return;
    platform::RemoveFile(MarkerPath().c_str());
    platform::FlushDirectoryOf(MarkerPath().c_str());
    platform::CloseFile(ownMarker);
}

// The one query of every open: a marker that is not there costs one failed
// open.
int CheckRebuildBeside(MarkerWatch& watch) {
    if (watch.Own >= 0)
        return platform::FileOk;
    FoundMarker marker = OpenExisting();
    if (marker.Fd < 0) {
        watch.LeftAlone = {};
        return platform::FileOk;
    }
    bool live = LockedByOthers(marker);
    bool said = platform::SameFileUnchanged(platform::FactsOf(marker.Fd), watch.LeftAlone);
    platform::CloseFile(marker.Fd);
    return live ? RebuildHeld : said ? platform::FileOk : MendNeeded;
}

StoreFault MendBeside(MarkerWatch& watch) {
    MendOutcome outcome = MendUnfinishedRebuild(watch);
    if (outcome.Fault)
        return outcome.Fault;
    if (!outcome.First.empty() && outcome.Found != MarkerState::Live && watch.Report != nullptr)
        watch.Report(outcome);
    return {};
}

}  // namespace tarv::editor
