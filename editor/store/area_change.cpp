/*
 * Applies a caller's change function to chosen records of the table through one open. ChangeAreas
 * sorts the indexes into runs of neighbours and trims them to the records the open found;
 * RunChanger then takes each run through lock, read, change and write. Both share a map of
 * outcomes keyed by index, from which the answer is built in the caller's order once the file is
 * closed. The lock must come before the read, since the change is worked out from the bytes read.
 */
#include "editor/store/area_change.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "editor/store/area_file.h"
#include "editor/store/io_places.h"
#include "editor/store/retry.h"
#include "platform/files.h"
#include "platform/result_codes.h"

namespace tarv::editor {

namespace {

// The most records one call reads or writes.
constexpr int64_t RunRecords = 1024;

// The records First to First + Count - 1.
struct Run {
    int16_t First = 0;
    int64_t Count = 0;
};

// The indexes in order, each once, cut into runs of neighbours.
std::vector<Run> RunsOf(std::vector<int16_t> indexes) {
    // unique drops only equal neighbours, so the sort must come first. For example 7, 3, 4, 3
    // becomes 3, 4, 7 and gives the runs {3, 2} and {7, 1}.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::vector<Run> runs;
    for (int16_t index : indexes) {
        // A negative index gets no run and so no outcome; ChangeAreas answers it with a read
        // error.
        if (index < 0)
            continue;
        // A full run is closed even when the next index adjoins it: indexes 0 to 1024 give {0,
        // 1024} and {1024, 1}.
        if (!runs.empty() && runs.back().First + runs.back().Count == index &&
            runs.back().Count < RunRecords)
            ++runs.back().Count;
        else
            runs.push_back({index, 1});
    }
    return runs;
}

// Carries runs through on a handle it does not own. It keeps references to the table, the change
// function and the outcomes, so it must not outlive the call that made it.
class RunChanger {
  public:
    RunChanger(const AreaTable& table, int handle, const AreaChangeFunction& change,
               std::map<int16_t, AreaChangeOutcome>& outcomes)
        : table_(table), handle_(handle), change_(change), outcomes_(outcomes) {}

    // The run's records under one exclusive lock; a lock another program
    // keeps past the retries leaves each record to a try of its own.
    void Change(const Run& run) {
        const int64_t offset = static_cast<int64_t>(run.First) * RecordSize;
        const int64_t length = run.Count * RecordSize;
        int lock = RetryWhileHeld(
            table_.Retry.TransferWaitMs,
            [&] { return platform::LockBytes(handle_, offset, length, true); },
            table_.Retry.GiveUpSeconds);
        // One held record must not stop its neighbours: in a run of five with one still held, the
        // other four can go ahead. A run of one has nothing to split and goes on to be reported as
        // held.
        if (lock == platform::LockViolation && run.Count > 1) {
            for (int64_t i = 0; i < run.Count; ++i)
                ChangeLocked(Run{static_cast<int16_t>(run.First + i), 1}, TryOnce(run, i));
            return;
        }
        ChangeLocked(run, lock);
    }

  private:
    // Tries once without waiting, as the run's own lock has already used up the retry time.
    int TryOnce(const Run& run, int64_t i) {
        const int64_t offset = (static_cast<int64_t>(run.First) + i) * RecordSize;
        return platform::LockBytes(handle_, offset, RecordSize, true);
    }

    void Say(int16_t index, int result, bool reading, bool written = false) {
        outcomes_[index] = AreaChangeOutcome{result, reading, written};
    }

    // lock: the outcome of the run's lock (any code but 0 and 33 means a
    // file system without locks: the run goes ahead unlocked).
    void ChangeLocked(const Run& run, int lock) {
        if (lock == platform::LockViolation) {
            for (int64_t i = 0; i < run.Count; ++i)
                Say(static_cast<int16_t>(run.First + i), lock, false);
            return;
        }
        const bool locked = lock == platform::FileOk;
        const int64_t offset = static_cast<int64_t>(run.First) * RecordSize;
        std::vector<AreaRecord> records(static_cast<size_t>(run.Count));
        size_t got = 0;
        platform::SeekFile(handle_, offset);
        int read =
            platform::ReadBytes(handle_, records.data(), records.size() * RecordSize, got, locked);
        std::vector<bool> changed(records.size(), false);
        for (size_t i = 0; i < records.size(); ++i) {
            const auto index = static_cast<int16_t>(run.First + static_cast<int64_t>(i));
            // A failed read fails the whole run, while a short one fails only the records it did
            // not fill. If got covers two of three records, the first two are changed and the
            // third reports DiskReadError.
            if (read != platform::FileOk || got < (i + 1) * RecordSize) {
                Say(index, read != platform::FileOk ? read : platform::DiskReadError, true);
                continue;
            }
            std::optional<AreaRecord> next = change_(records[i]);
            // Set before the comparison below, so a change function that gives nothing leaves
            // Result 0 and Written false.
            Say(index, platform::FileOk, false);
            if (next && std::memcmp(next->Bytes, records[i].Bytes, RecordSize) != 0) {
                records[i] = *next;
                changed[i] = true;
            } else if (next) {
                // The disk already holds these very bytes, so the record counts as written without
                // a write.
                outcomes_[index].Written = true;
            }
        }
        WriteChanged(run, records, changed, locked);
    }

    // Neighbouring changed records go out in one write.
    void WriteChanged(const Run& run, const std::vector<AreaRecord>& records,
                      const std::vector<bool>& changed, bool locked) {
        // Changed flags of yes, yes, no, yes make two writes: records 0 and 1 together, then
        // record 3.
        for (size_t i = 0; i < records.size();) {
            if (!changed[i]) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < records.size() && changed[end])
                ++end;
            const int64_t at =
                (static_cast<int64_t>(run.First) + static_cast<int64_t>(i)) * RecordSize;
            size_t put = 0;
            platform::SeekFile(handle_, at);
            int result =
                platform::WriteBytes(handle_, &records[i], (end - i) * RecordSize, put, locked);
            for (size_t k = i; k < end; ++k) {
                const auto index = static_cast<int16_t>(run.First + static_cast<int64_t>(k));
                // After a write cut short, the records that went out whole still count as written.
                // With put at two and a half records of three, the first two succeed and the third
                // gets the failing code, or DiskWriteError where the call gave none.
                const bool whole = put >= (k - i + 1) * RecordSize;
                const int code = whole                        ? platform::FileOk
                                 : result != platform::FileOk ? result
                                                              : platform::DiskWriteError;
                Say(index, code, false, whole);
            }
            i = end;
        }
    }

    const AreaTable& table_;
    int handle_;
    const AreaChangeFunction& change_;
    std::map<int16_t, AreaChangeOutcome>& outcomes_;
};

}  // namespace

// An index outside the records the open found is no record to change.
std::vector<AreaChangeOutcome> ChangeAreas(AreaTable& table, const std::vector<int16_t>& indexes,
                                           const AreaChangeFunction& change) {
    int handle = UseAreaFile(table, table.WriteMode);
    // An open that gave up on a held file sets no fault itself, so this seek tests the handle and
    // has a failure noted as one of writing.
    if (table.Fault || !NoteResult(table.Fault, platform::SeekFile(handle, 0), WriteAreaPlace))
        return std::vector<AreaChangeOutcome>(
            indexes.size(), AreaChangeOutcome{platform::FileNotOpen, true, false});
    // The division leaves out a partial record at the end of the file.
    const int64_t records = AreaSizeAtOpen(table) / RecordSize;
    if (table.Fault)
        return std::vector<AreaChangeOutcome>(
            indexes.size(), AreaChangeOutcome{platform::FileNotOpen, true, false});
    std::map<int16_t, AreaChangeOutcome> outcomes;
    RunChanger changer(table, handle, change, outcomes);
    for (const Run& run : RunsOf(indexes)) {
        Run within = run;
        if (within.First >= records)
            continue;
        // With 10 records, the run {8, 4} is cut to {8, 2}; indexes 10 and 11 then have no outcome
        // and are answered as read errors below.
        if (within.First + within.Count > records)
            within.Count = records - within.First;
        changer.Change(within);
    }
    CloseAreaFile(table);
    std::vector<AreaChangeOutcome> answer;
    // Goes by the caller's list, not the sorted runs, so an index given twice is changed once and
    // answered twice.
    for (int16_t index : indexes) {
        auto found = outcomes.find(index);
        answer.push_back(found != outcomes.end()
                             ? found->second
                             : AreaChangeOutcome{platform::DiskReadError, true, false});
    }
    return answer;
}

// front() has an element on every path, because ChangeAreas gives one outcome per index even when
// the open fails.
AreaChangeOutcome ChangeArea(AreaTable& table, int16_t index, const AreaChangeFunction& change) {
    return ChangeAreas(table, {index}, change).front();
}

}  // namespace tarv::editor
