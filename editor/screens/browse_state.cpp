#include "editor/screens/browse_state.h"

#include "editor/store/record_read.h"
#include "editor/store/record_write.h"
#include "platform/result_codes.h"

namespace tarv::editor {

int ReadBrowseArea(Browse& browse) {
    browse.Fresh = false;
    AreaRead read = ReadArea(browse.Table, browse.Index);
    TakeReadBytes(browse.Record, read);
    browse.Filled = read.Result == platform::FileOk;
    if (browse.Filled)
        browse.AsRead = read.Record;
    return read.Result;
}

// What the write read back stands for the loop's reread; where it read
// nothing back, or found the area changed (the pop-up that says so comes
// first, and the area is then shown as it is after it), the loop reads as
// always.
int WriteCurrentArea(Browse& browse) {
    AreaRead reread;
    int result = WriteArea(browse.Table, browse.Index, browse.AsRead, browse.Record, &reread);
    if (result == platform::FileOk)
        browse.AsRead = browse.Record;
    if (result == platform::FileOk && reread.Got == RecordSize &&
        reread.Result == platform::FileOk) {
        browse.Record = reread.Record;
        browse.AsRead = reread.Record;
        browse.Filled = true;
        browse.Fresh = true;
    }
    return result;
}

int RereadBrowseArea(Browse& browse) {
    if (browse.Fresh) {
        browse.Fresh = false;
        return platform::FileOk;
    }
    return ReadBrowseArea(browse);
}

}  // namespace tarv::editor
