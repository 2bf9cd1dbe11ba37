// The lines of an import: /list's format read back, into new areas or into
// the table itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/fields/field_switches.h"
#include "editor/fields/listed_record.h"
#include "editor/store/area_record.h"

namespace tarv::editor {

// How an import takes a line's values.
enum class ImportUse : uint8_t {
    // New areas: by the rules a person's values pass (levels 1 to 999, the
    // flags' words, the paths checked and formed as /add takes them); the
    // rest column's filler and tails carried, never a length byte.
    Append,
    // The table as it was listed: every value the record can hold, as it is.
    Restore,
};

// The columns of a list by its header line (a carriage return at its end
// aside): /list's eight, or the seven of the header before the rest column;
// 0 for a line that is no header.
size_t ListHeaderColumns(std::string line);

// A list's fingerprint line: "# TARVREA.DAT: 12 areas, checksum 0a1b2c3d".
struct ListedTable {
    std::string Name;
    size_t Areas = 0;
    uint32_t Checksum = 0;
};
// False for any other line.
bool ReadListFingerprint(std::string line, ListedTable& listed);

// One area of an import.
struct ImportedArea {
    // Append: the checked values of the readable columns.
    FieldChanges Fields;
    // Restore: the whole record. Append: the bytes the rest column gave.
    ListedRecord Listed;
    bool HasRest = false;
};

// One line of a list of columns columns. Append ignores the area column;
// Restore wants number there, as the list counts its areas. Every other
// column is required; the texts are glyphs as /list writes them (control
// characters' pictures too). False with why set.
bool ParseImportLine(std::string line, size_t columns, ImportUse use, int number, PathProbe probe,
                     ImportedArea& area, std::string& why);

// The new area /add appends: zeros, the filler of last (when there is one),
// preview 1, access rule 0, then the fields.
AreaRecord NewAreaRecord(const AreaRecord* last, const FieldChanges& fields);
// An imported new area: as /add's without a rest column; with one, its
// bytes behind the fields and no filler but its own.
AreaRecord NewAreaRecord(const AreaRecord* last, const ImportedArea& area);

}  // namespace tarv::editor
