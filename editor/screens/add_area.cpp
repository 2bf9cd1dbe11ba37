#include "editor/screens/add_area.h"

#include "editor/screens/area_limit.h"
#include "editor/screens/new_area_dialogue.h"
#include "editor/screens/show_area.h"
#include "editor/store/area_file.h"
#include "editor/store/record_read.h"
#include "editor/store/record_write.h"

namespace tarv::editor {

// The template is the area on the screen with whatever bytes a partial
// record past the last whole one brings over its front. An area another
// program appended meanwhile is kept: the append goes after it.
void AddArea(Browse& browse) {
    AreaTable& table = browse.Table;
    if (table.Count >= MaxAreas) {
        ShowAreaLimit();
        return;
    }
    CountAreas(table, table.ReadMode);
    if (table.Fault)
        return;
    browse.Index = static_cast<int16_t>(table.Count);
    AreaRecord from = browse.Record;
    // Past the last whole record there is nothing to read as a rule: the
    // read's failure is expected, and only the bytes it brought count.
    TakeReadBytes(from, ReadArea(table, browse.Index));
    if (table.Fault)
        return;
    browse.Filled = false;
    if (!NewAreaDialogue(browse, from, table.Count + 1, table.Count + 1))
        return;
    int16_t written = browse.Index;
    // As for every write from the browse screen, an append that fails (a
    // table grown past the last record number, a lock held past the
    // retries) is not said in a pop-up: the count and the reread below show
    // the table as it is, without the area.
    AppendArea(table, browse.Record, written);
    if (table.Fault)
        return;
    CountAreas(table, table.ReadMode);
    if (table.Fault)
        return;
    browse.Index = written;
    // A reread that fails shows the area as far as it came, as every pass
    // of the browse loop does.
    ReadBrowseArea(browse);
    if (table.Fault)
        return;
    ShowArea(browse);
}

}  // namespace tarv::editor
