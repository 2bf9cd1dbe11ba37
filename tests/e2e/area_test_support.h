// Area records as the host stores them, and screen reading helpers, for the
// end-to-end tests of the real program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/store/area_record.h"
#include "tests/e2e/harness.h"

namespace tarv_e2e {

// The bytes of one area record, for every test that lays out a table: the
// store's own, so that no test keeps a size of its own.
using tarv::editor::RecordSize;

// One area record as the host stores it: 256 bytes, fields back to back.
struct Area {
    std::string Description;
    std::string DownloadPath;
    std::string UploadPath;
    int16_t Security = 10;
    uint8_t PreviewArea = 0;
    uint8_t AccessEqual = 0;
};

// Field offsets in a record.
inline constexpr int SecurityAt = 0;
inline constexpr int DescriptionAt = 2;
inline constexpr int DownloadPathAt = 43;
inline constexpr int UploadPathAt = 104;
inline constexpr int PreviewAreaAt = 165;
inline constexpr int AccessEqualAt = 166;

// Puts a length-prefixed string at offset; the bytes behind it stay.
inline void PutString(std::string& record, int offset, const std::string& text) {
    record[offset] = static_cast<char>(text.size());
    record.replace(offset + 1, text.size(), text);
}

// The record's bytes; everything not set is a pattern, so that stray writes
// would show.
inline std::string RecordBytes(const Area& area) {
    std::string record(RecordSize, '\0');
    for (int i = 0; i < RecordSize; ++i)
        record[i] = static_cast<char>(0xA5 ^ i);
    record[0] = static_cast<char>(area.Security & 0xFF);
    record[1] = static_cast<char>((area.Security >> 8) & 0xFF);
    PutString(record, DescriptionAt, area.Description);
    PutString(record, DownloadPathAt, area.DownloadPath);
    PutString(record, UploadPathAt, area.UploadPath);
    record[PreviewAreaAt] = static_cast<char>(area.PreviewArea);
    record[AccessEqualAt] = static_cast<char>(area.AccessEqual);
    return record;
}

// Record k of a table of distinct records: every byte differs from the same
// byte of every other record (for k below 256), so that a torn or misplaced
// record cannot pass for a right one. The level is 10 + k, the flags 0 or 1.
inline std::string PatternRecord(int k) {
    std::string record(RecordSize, '\0');
    for (int j = 0; j < RecordSize; ++j)
        record[j] = static_cast<char>((k * 131 + j * 17 + 5) & 0xFF);
    int16_t security = static_cast<int16_t>(10 + k);
    record[SecurityAt] = static_cast<char>(security & 0xFF);
    record[SecurityAt + 1] = static_cast<char>((security >> 8) & 0xFF);
    std::string number = std::to_string(k + 1);
    PutString(record, DescriptionAt, "Pattern area " + number);
    PutString(record, DownloadPathAt, "C:\\AREAS\\" + number + "\\");
    PutString(record, UploadPathAt, "C:\\UPLOAD\\" + number + "\\");
    record[PreviewAreaAt] = static_cast<char>(k % 2);
    record[AccessEqualAt] = static_cast<char>(k / 2 % 2);
    return record;
}

// Records one after the other, as a file holds them.
inline std::string JoinRecords(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

inline std::string FileBytes(const std::vector<Area>& areas) {
    std::string bytes;
    for (const Area& area : areas)
        bytes += RecordBytes(area);
    return bytes;
}

// PC colour number to the terminal's palette index (PC 1 blue is ANSI 4).
inline int Palette(int pc) {
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansi[pc & 7] + (pc & 8);
}

inline bool IsColour(const Colour& colour, int pc) {
    return colour.Indexed && colour.Index == Palette(pc);
}

// The glyphs of count cells from (column, row).
inline std::string Cells(const Session& s, int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += s.CellGlyph(column + i, row);
    return text;
}

inline std::string RightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

inline std::string Row(const Session& s, int row) {
    return RightTrimmed(s.RowText(row));
}

}  // namespace tarv_e2e
