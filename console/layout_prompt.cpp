// Placing a request's frame, prompt and field.
#include "console/layout_prompt.h"

#include "console/box.h"
#include "console/screen.h"
#include "console/window.h"

namespace tarv::console {

namespace {

// Fits a request onto the grid, draws its optional frame and its prompt, and hands the field's
// place back through col and row, where the caller then runs EditField. The prompt goes left of
// the field or into the frame's top or bottom line.
enum class Placement { Beside, TopLine, BottomLine };

}  // namespace

// Columns and rows are bytes: every sum is stored back into 8 bits, while
// the guards compare the sums before they wrap.
void LayoutPrompt(uint8_t& col, uint8_t& row, const PromptStyle& style, const ShortString& prompt,
                  uint8_t width) {
    const uint8_t box = style.Box;
    ShortString text = prompt;
    text.Cut(GridColumns);

    // A frame needs the line above row as well: row 1 gives 0 here, so row becomes 2.
    const int frameTop = box != 0 ? row - 1 : row;
    if (frameTop < 1 || frameTop > screenRows)
        row = 2;
    if (col == 0)
        col = 2;

    Placement placement = Placement::Beside;
    // The marker counts only with a frame and text after it; a lone ^ is shown as it stands.
    if (box != 0 && text.size() >= 2 && (text[0] == '^' || text[0] == '_')) {
        placement = text[0] == '^' ? Placement::TopLine : Placement::BottomLine;
        text = ShortString(text.view().substr(1));
    }
    const auto length = static_cast<uint8_t>(text.size());

    // Distance between the frame's sides: width 10 and length 5 give 16 beside, 11 otherwise.
    const auto block = static_cast<uint8_t>(placement == Placement::Beside
                                                ? width + length + 1
                                                : (length > width ? length : width) + 1);
    if (col + block - 1 > GridColumns)
        col = static_cast<uint8_t>(GridColumns + 1 - block);

    // Drawn before the prompt, which it would otherwise overwrite.
    if (box != 0) {
        DrawBox(col, static_cast<uint8_t>(row - 1), static_cast<uint8_t>(col + block),
                static_cast<uint8_t>(row + 1), style.BoxFg, style.BoxBg, box);
    }

    uint8_t promptCol = col;
    uint8_t promptRow = row;
    uint8_t fieldCol = col;
    switch (placement) {
        case Placement::Beside:
            promptCol = static_cast<uint8_t>(box != 0 ? col + 1 : col);
            fieldCol = static_cast<uint8_t>(promptCol + length);
            break;
        case Placement::TopLine:
            promptCol = static_cast<uint8_t>(col + 1);
            promptRow = static_cast<uint8_t>(row - 1);
            fieldCol = static_cast<uint8_t>(col + 1);
            break;
        case Placement::BottomLine:
            // Ends the prompt just left of the corner: col 10, block 11, length 4 fill columns 17
            // to 20.
            promptCol = static_cast<uint8_t>(col + block - length);
            promptRow = static_cast<uint8_t>(row + 1);
            fieldCol = static_cast<uint8_t>(col + 1);
            break;
    }
    if (length > 0)
        PutTextAttr(promptCol, promptRow, MakeAttr(style.PromptFg, style.PromptBg), text);
    col = fieldCol;
}

}  // namespace tarv::console
