// The table as text for scripts and backups (/list): a comment line that
// fingerprints the table, a header line, then one line per area,
// tab-separated, in UTF-8. Every byte of every record is in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/fields/field_table.h"
#include "editor/fields/listed_record.h"
#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// The last column: the bytes the others do not show.
inline constexpr const char* RestColumn = "Rest";

// The column names, ending in a line feed; the Rest column is last, so the
// seven before it are where they always were.
std::string AreaListHeader();

// A readable column's value as the list writes it: the signed level; a
// flag's word for 0 and 1 and any other byte as its number; a text as the
// glyphs of its bytes up to its length, at most its capacity.
std::string ListedColumnText(const FieldSpec& field, const ListedRecord& listed);

// Area number (1-based), security level, access rule, preview flag,
// description, download path, upload path and the rest, ending in a line
// feed. Every character of the texts is shown as its code page glyph,
// control characters too, so a tab or line break in the data cannot split a
// column or a line.
std::string AreaListLine(int number, const AreaRecord& record);

// The CRC-32 of the records' bytes, one after the other.
uint32_t TableChecksum(const std::vector<AreaRecord>& records);

// "# TARVREA.DAT: 12 areas, checksum 0a1b2c3d", ending in a line feed.
std::string ListFingerprint(const std::string& name, size_t areas, uint32_t checksum);

// The whole list of records read from a table of size bytes named name:
// the fingerprint line, a line on what it cannot hold, the header, the areas.
std::string AreaListText(const std::string& name, const std::vector<AreaRecord>& records,
                         int64_t size);

// A list of the records read, as text or JSON.
using ListMaker = std::string (*)(const std::string& name, const std::vector<AreaRecord>& records,
                                  int64_t size);

// Reads every area and writes the list make makes of them to standard
// output, all at once when every read has succeeded; writes nothing to the
// area file. The exit code: 0, or the failing result code with one line
// saying so.
int WriteListOf(AreaTable& table, ListMaker make);

// Reads every area and writes the list to standard output, all at once
// when every read has succeeded; writes nothing to the area file. The exit
// code: 0, or the failing result code with one line saying so.
int ListAreas(AreaTable& table);

}  // namespace tarv::editor
