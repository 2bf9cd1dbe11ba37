// The CRC-32 (as zip and PNG use it) that the rebuild marker keeps of the
// backup, so that a backup can be told to be the one a rebuild made.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarv::editor {

// crc carried on over size bytes; start with 0.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t size);

}  // namespace tarv::editor
