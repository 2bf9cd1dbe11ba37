/*
 * Paints the browse screen from shared state: the record in AreaBuffer, its index in CurrentArea
 * and the total in AreaCount. Nothing is read from the disk here, so the caller must have set all
 * three to match before the call. Each field row is cleared and then rewritten, and the menu
 * follows below.
 */
#include "editor/show_area.h"

#include "console/cursor.h"
#include "console/screen.h"
#include "console/text.h"
#include "editor/area_file.h"
#include "editor/tidy_path.h"

namespace tarv::editor {

namespace {

using console::ShortString;

const char* const MenuLines[7] = {
    "   <+>................ Next Area                 <->............ Previous Area",
    "   <D>............ Download Path                 <U>.............. Upload Path",
    "   <F>......... Area Description                 <S>............ Area Security",
    "   <&>.............. Area Access                 <T>...... Toggle Preview Area",
    "   <A>............. Add New Area                 <P>............... Purge Area",
    "   <R>............ Record Number                 <I>.............. Insert Area",
    "   <Q>..................... Quit",
};

// Blanks a row, then writes text from column 1 in white on black.
void ShowFieldRow(uint8_t row, const ShortString& text) {
    // PutText may cover only part of the row, so the clearing removes what a longer text left
    // behind.
    console::ClearRow(row, console::White, console::Black);
    console::PutText(1, row, console::White, console::Black, text);
}

}  // namespace

// The record line, the six fields and the menu.
void ShowArea() {
    using namespace console;
    const AreaRecord& area = AreaBuffer;
    // CurrentArea counts from 0: with CurrentArea 0 and AreaCount 12 the line reads "Record No. 1
    // of 12".
    ShortString line = "Record No. " + NumberText(CurrentArea + 1) + " of " + NumberText(AreaCount);
    HideCursor();
    ClearRow(7, Yellow, Black);
    PutText(1, 7, LightGreen, Black, line);
    ClearRow(8, White, Black);
    ShowFieldRow(9, "Download Path..... : " + TidyPath(DownloadPath(area)));
    ShowFieldRow(10, "Upload Path....... : " + TidyPath(UploadPath(area)));
    ShowFieldRow(11, "Area Description.. : " + Description(area));
    ShowFieldRow(12, "Area Security..... : " + NumberText(Security(area)));
    // Only the value 1 means equal; whatever else the record holds is shown as equal or greater.
    ShowFieldRow(13, AccessEqual(area) == 1
                         ? "Area Access....... : Equal To User Security"
                         : "Area Access....... : Equal To Or Greater Than User Security");
    // Here too only 1 shows as Yes, and other values as No.
    ShowFieldRow(14,
                 PreviewArea(area) == 1 ? "Preview Area...... : Yes" : "Preview Area...... : No");
    ClearRow(18, Yellow, Black);
    PutCentered(18, Yellow, Black, "\xAF\xAF\xAF KORVANTE File System Menu \xAE\xAE\xAE");
    ClearRow(19, White, Black);
    for (uint8_t i = 0; i < 7; ++i) {
        // The last line, i = 6, lands on row 25.
        PutText(1, static_cast<uint8_t>(19 + i), White, Black, MenuLines[i]);
    }
}

}  // namespace tarv::editor
