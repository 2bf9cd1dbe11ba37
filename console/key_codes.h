// Key codes as FetchKey returns them.
#pragma once

#include <cstdint>

namespace tarv::console {

inline constexpr uint8_t KeyBackspace = 8;
inline constexpr uint8_t KeyEnter = 13;
inline constexpr uint8_t KeyEsc = 27;
// Pointer events: movement, then the buttons.
inline constexpr uint8_t KeyPointerUp = 128;
inline constexpr uint8_t KeyPointerDown = 129;
inline constexpr uint8_t KeyPointerLeft = 130;
inline constexpr uint8_t KeyPointerRight = 131;
inline constexpr uint8_t KeyRightButton = 132;
inline constexpr uint8_t KeyLeftButton = 133;
// Extended keys: scan code + 128.
inline constexpr uint8_t KeyAltD = 160;
inline constexpr uint8_t KeyHome = 199;
inline constexpr uint8_t KeyUp = 200;
inline constexpr uint8_t KeyLeft = 203;
inline constexpr uint8_t KeyRight = 205;
inline constexpr uint8_t KeyEnd = 207;
inline constexpr uint8_t KeyDown = 208;
inline constexpr uint8_t KeyIns = 210;
inline constexpr uint8_t KeyDel = 211;

}  // namespace tarv::console
