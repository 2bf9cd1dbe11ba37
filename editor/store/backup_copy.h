// The backup an insert or purge makes of the table: a new file, whole on the
// disk before it takes the name TARVREA.$$$.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/store/area_names.h"
#include "platform/durable_files.h"

namespace tarv::editor {

// The backup made, held open for the copy back.
struct Backup {
    int Handle = -1;
    platform::FileIdentity Identity;
    int64_t Size = 0;
    uint32_t Checksum = 0;
};

// Writes bytes, the whole table as read through the handle table the
// rebuild holds, into a fresh file beside it in its real folder (made exclusively, with the
// table's permission bits and, where allowed, its group), flushes it, then
// renames it over the scratch file's name (an existing spelling in any case)
// and flushes the folder. False, with nothing of the table or of the
// previous backup touched, when the scratch name leads to the table itself
// or when the copy is not whole.
bool MakeFreshBackup(int table, const std::vector<uint8_t>& bytes, Backup& made);

// The name the copy is made under before it counts.
inline constexpr const char* FreshBackupName = FreshBackupFileName;

}  // namespace tarv::editor
