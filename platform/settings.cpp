// Parsing of the environment settings.
#include "platform/settings.h"

#include <cstdlib>
#include <cstring>

namespace tarv::platform {

// Reads settings text with plain, case-sensitive checks, where unset text gives the default delay
// or false.
int EscapeDelayMs(const char* text) {
    // Turns away the leading blanks and signs that strtol would accept.
    if (text == nullptr || *text < '0' || *text > '9')
        return DefaultEscapeMs;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // "25ms" stops at the m and gives the default; an overflow comes back as LONG_MAX, above the
    // limit.
    if (*end != '\0' || value > LongestEscapeMs)
        return DefaultEscapeMs;
    return static_cast<int>(value);
}

bool PointerWanted(const char* text) {
    return text != nullptr && std::strcmp(text, "1") == 0;
}

bool TrueColourWanted(const char* text) {
    return text != nullptr &&
           (std::strstr(text, "truecolor") != nullptr || std::strstr(text, "24bit") != nullptr);
}

bool ColourOffWanted(const char* text) {
    // Even "0" switches colour off.
    return text != nullptr && text[0] != '\0';
}

}  // namespace tarv::platform
