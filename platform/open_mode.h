// The open-mode byte of a PC file open.
#pragma once

#include <cstdint>

namespace tarv::platform {

// The open-mode byte: access in bits 0-2, sharing in bits 4-6.
inline constexpr uint8_t AccessRead = 0x00;
inline constexpr uint8_t AccessWrite = 0x01;
inline constexpr uint8_t AccessReadWrite = 0x02;
inline constexpr uint8_t ShareCompat = 0x00;
inline constexpr uint8_t ShareDenyAll = 0x10;
inline constexpr uint8_t ShareDenyWrite = 0x20;
inline constexpr uint8_t ShareDenyRead = 0x30;
inline constexpr uint8_t ShareDenyNone = 0x40;

}  // namespace tarv::platform
