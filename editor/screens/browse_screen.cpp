#include "editor/screens/browse_screen.h"

#include "console/screen.h"
#include "editor/fields/tidy_path.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

using platform::ShortString;

ShortString RowText(AreaRow row, const AreaRecord& area) {
    using platform::NumberText;
    switch (row) {
        case AreaRow::DownloadPath:
            return "Download Path..... : " + TidyPath(DownloadPath(area));
        case AreaRow::UploadPath:
            return "Upload Path....... : " + TidyPath(UploadPath(area));
        case AreaRow::Description:
            return "Area Description.. : " + Description(area);
        case AreaRow::Security:
            return "Area Security..... : " + platform::NumberText(Security(area));
        case AreaRow::Access:
            return AccessEqual(area) == 1
                       ? "Area Access....... : Equal To User Security"
                       : "Area Access....... : Equal To Or Greater Than User Security";
        case AreaRow::Preview:
            return PreviewArea(area) == 1 ? "Preview Area...... : Yes" : "Preview Area...... : No";
    }
    return ShortString();
}

}  // namespace

void ShowRecordLine(int number, int total) {
    using namespace console;
    ShortString line =
        "Record No. " + platform::NumberText(number) + " of " + platform::NumberText(total);
    ClearRow(7, Yellow, Black);
    PutText(1, 7, LightGreen, Black, line);
}

void ShowAreaRow(AreaRow row, const AreaRecord& record) {
    const uint8_t at = static_cast<uint8_t>(row);
    console::ClearRow(at, console::White, console::Black);
    console::PutText(1, at, console::White, console::Black, RowText(row, record));
}

void ShowAreaRows(const AreaRecord& record) {
    console::ClearRow(8, console::White, console::Black);
    for (AreaRow row : {AreaRow::DownloadPath, AreaRow::UploadPath, AreaRow::Description,
                        AreaRow::Security, AreaRow::Access, AreaRow::Preview})
        ShowAreaRow(row, record);
}

}  // namespace tarv::editor
