#include "editor/store/area_change.h"

#include "editor/store/record_read.h"
#include "editor/store/record_write.h"
#include "editor/store/retry_clock.h"
#include "editor/store/store_host.h"
#include "platform/result_codes.h"

namespace tarv::editor {

namespace {

// The pause before a change is tried again on a record another program
// changed.
constexpr int ChangedRetryMs = 50;

}  // namespace

AreaChangeOutcome ChangeArea(
    const AreaTable& table, int16_t index,
    const std::function<std::optional<AreaRecord>(const AreaRecord&)>& change) {
    const int64_t start = RetryClockMs();
    for (;;) {
        const AreaRead read = ReadArea(table, index);
        if (read.Result != platform::FileOk)
            return {read.Result, true, false};
        const std::optional<AreaRecord> changed = change(read.Record);
        if (!changed)
            return {};
        const int result = WriteArea(table, index, read.Record, *changed);
        if (result != AreaChanged)
            return {result, false, result == platform::FileOk};
        if (TimeElapsed(start, table.Retry.GiveUpSeconds))
            return {AreaKeptChanging, false, false};
        HostPause(ChangedRetryMs);
    }
}

}  // namespace tarv::editor
