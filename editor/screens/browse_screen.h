// The rows of the browse screen that show an area: the "Record No." line on
// row 7 and the six fields on rows 9 to 14, for the browse screen and the
// new-area dialogue alike.
#pragma once

#include <cstdint>

#include "editor/store/area_record.h"

namespace tarv::editor {

enum class AreaRow : uint8_t {
    DownloadPath = 9,
    UploadPath = 10,
    Description = 11,
    Security = 12,
    Access = 13,
    Preview = 14,
};

// "Record No. number of total" on row 7.
void ShowRecordLine(int number, int total);

// One field of record on its row, in white on black after the row is blanked.
void ShowAreaRow(AreaRow row, const AreaRecord& record);

// Row 8 blanked and every field of record on its row.
void ShowAreaRows(const AreaRecord& record);

}  // namespace tarv::editor
