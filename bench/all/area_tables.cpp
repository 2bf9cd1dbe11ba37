/*
 * Makes each area record from its index alone, through the editor's own setters, and joins the
 * records in index order into the bytes of a whole table.
 */
#include "bench/all/area_tables.h"

#include <cstdio>

#include "editor/store/area_record.h"

namespace tarv_bench {

using tarv::editor::AreaRecord;

std::string AreaRecordBytes(int index) {
    AreaRecord record{};
    // The filler holds a pattern, as a host's records hold what they hold.
    for (int i = 0; i < tarv::editor::RecordSize; ++i)
        record.Bytes[i] = static_cast<uint8_t>(0xA5 ^ i);
    char text[64];
    // Parity picks texts, paths, security and flags, so neighbours differ in each: index 0 is
    // "Area 1: utilities and tools", index 1 is "Area 2: games".
    bool even = index % 2 == 0;
    std::snprintf(text, sizeof text, even ? "Area %d: utilities and tools" : "Area %d: games",
                  index + 1);
    tarv::editor::SetDescription(record, text);
    std::snprintf(text, sizeof text,
                  even ? "C:\\KORVANTE\\FILES\\AREA%04d\\" : "D:\\ARCHIVE\\A%d\\", index + 1);
    tarv::editor::SetDownloadPath(record, text);
    tarv::editor::SetUploadPath(record, even ? "C:\\KORVANTE\\UPLOAD\\" : "C:\\KORVANTE\\IN\\");
    // Even indexes give 10 to 98, which never meets the odd records' 250.
    tarv::editor::SetSecurity(record, static_cast<int16_t>(even ? 10 + index % 90 : 250));
    tarv::editor::SetPreviewArea(record, even ? 0 : 1);
    tarv::editor::SetAccessEqual(record, even ? 0 : 1);
    return std::string(reinterpret_cast<const char*>(record.Bytes), sizeof record.Bytes);
}

std::string AreaTableBytes(int count) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(count) * tarv::editor::RecordSize);
    for (int i = 0; i < count; ++i)
        bytes += AreaRecordBytes(i);
    return bytes;
}

}  // namespace tarv_bench
