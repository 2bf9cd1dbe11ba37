// Extended keys' scan codes to key codes.
#include "console/scan_codes.h"

namespace tarv::console {

namespace {

// Scan codes that become scan + 128.
bool ShiftedUp(uint8_t s) {
    return s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
           (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 ||
           (s >= 79 && s <= 127);
}

}  // namespace

// Scan codes 128..140 fold down to 134..146; the rest not listed are dropped.
bool TranslateScanCode(uint8_t scan, uint8_t& code) {
    if (ShiftedUp(scan)) {
        code = static_cast<uint8_t>(scan + 128);
        return true;
    }
    if (scan >= 128 && scan <= 140) {
        code = static_cast<uint8_t>(scan + 6);
        return true;
    }
    return false;
}

}  // namespace tarv::console
