// The lines of an import: /list's format read back into new areas.
#pragma once

#include <string>

#include "editor/fields/field_switches.h"
#include "editor/store/area_record.h"

namespace tarv::editor {

// True when line is /list's header line (a carriage return at its end
// aside).
bool IsAreaListHeader(std::string line);

// One line of /list's format as the fields of a new area: the area column
// is ignored, every other is required. The level 1 to 999 and the paths as
// /add takes them (50 characters before the backslash the list shows at
// their end); the texts are glyphs as /list writes them (control
// characters' pictures too, so a listed table comes back as it was).
// False with why set.
bool ParseImportLine(std::string line, PathProbe probe, FieldChanges& fields, std::string& why);

// The new area /add and an import append: zeros, the filler of last (when
// there is one), preview 1, access rule 0, then the fields.
AreaRecord NewAreaRecord(const AreaRecord* last, const FieldChanges& fields);

}  // namespace tarv::editor
