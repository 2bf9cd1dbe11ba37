// The table as text for scripts and backups (/list): a header line, then one
// line per area, tab-separated, in UTF-8.
#pragma once

#include <string>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// The column names, ending in a line feed.
std::string AreaListHeader();

// Area number (1-based), security level, access rule, preview flag,
// description, download path and upload path, ending in a line feed. Every
// character of the texts is shown as its code page glyph, control
// characters too, so a tab or line break in the data cannot split a column
// or a line.
std::string AreaListLine(int number, const AreaRecord& record);

// Reads every area and writes the list to standard output, all at once
// when every read has succeeded; writes nothing to the area file. The exit
// code: 0, or the failing result code with one line saying so.
int ListAreas(AreaTable& table);

}  // namespace tarv::editor
