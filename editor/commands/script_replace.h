// /import:FILE /replace: the table made exactly what a list says, every
// byte of every record, as one rebuild.
#pragma once

#include "editor/commands/import_input.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// Exit code of a restore whose list fingerprints another table than the
// one here now: nothing written.
inline constexpr int ListedTableChanged = 13;

// Reads the table whole; a list whose fingerprint line names another table
// is refused. A table that already holds the listed records, byte for byte,
// is left alone (nothing opened for writing, no backup). Otherwise one
// rebuild writes the listed records in their order, refused when the table
// is no longer as read. A dry run writes the line of each area that would
// change, be added or go, then a summary, and ends as the real run would.
// The exit code. With json the dry run's lines are JSON (ReplaceJson).
int ReplaceAreas(AreaTable& table, const ImportInput& input, bool dryRun, bool json = false);

}  // namespace tarv::editor
