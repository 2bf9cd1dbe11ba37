#include "editor/screens/browse_state.h"

#include "editor/store/record_read.h"
#include "editor/store/record_write.h"
#include "platform/result_codes.h"

namespace tarv::editor {

int ReadBrowseArea(Browse& browse) {
    AreaRead read = ReadArea(browse.Table, browse.Index);
    TakeReadBytes(browse.Record, read);
    browse.Filled = read.Result == platform::FileOk;
    if (browse.Filled)
        browse.AsRead = read.Record;
    return read.Result;
}

int WriteCurrentArea(Browse& browse) {
    int result = WriteArea(browse.Table, browse.Index, browse.AsRead, browse.Record);
    if (result == platform::FileOk)
        browse.AsRead = browse.Record;
    return result;
}

}  // namespace tarv::editor
