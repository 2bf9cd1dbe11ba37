/*
 * Computes a CRC-32 one byte at a time from a table of 256 remainders built at compile time.
 */
#include "editor/store/checksum.h"

#include <array>

namespace tarv::editor {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> Table = MakeTable();

}  // namespace

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t size) {
    // Undoes the final inversion of an earlier call, so blocks can be chained; size 0 returns crc
    // unchanged.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = Table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace tarv::editor
