/*
 * Paints the current area and the menu below it from the browse state handed in, which it only
 * reads. The browse_screen helpers show the record line and the fields; the menu heading and its
 * lines are written here.
 */
#include "editor/screens/show_area.h"

#include "console/cursor.h"
#include "console/screen.h"
#include "editor/screens/browse_screen.h"

namespace tarv::editor {

namespace {

const char* const MenuLines[7] = {
    "   <+>................ Next Area                 <->............ Previous Area",
    "   <D>............ Download Path                 <U>.............. Upload Path",
    "   <F>......... Area Description                 <S>............ Area Security",
    "   <&>.............. Area Access                 <T>...... Toggle Preview Area",
    "   <A>............. Add New Area                 <P>............... Purge Area",
    "   <R>............ Record Number                 <I>.............. Insert Area",
    "   <Q>..................... Quit",
};

}  // namespace

// The record line, the six fields and the menu.
void ShowArea(const Browse& browse) {
    using namespace console;
    HideCursor();
    // Index counts from 0, so it is raised by one for people: index 0 is passed as record 1.
    ShowRecordLine(browse.Index + 1, browse.Table.Count);
    ShowAreaRows(browse.Record);
    ClearRow(18, Yellow, Black);
    PutCentered(18, Yellow, Black, "\xAF\xAF\xAF KORVANTE File System Menu \xAE\xAE\xAE");
    ClearRow(19, White, Black);
    for (uint8_t i = 0; i < 7; ++i) {
        // The rows run from 19 to 19 + 6 = 25, the last row the menu may use.
        PutText(1, static_cast<uint8_t>(19 + i), White, Black, MenuLines[i]);
    }
}

}  // namespace tarv::editor
