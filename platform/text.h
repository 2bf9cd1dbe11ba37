// Text functions on ShortString values.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

namespace tarv::platform {

// Makes new ShortString values from the ones given, which stay unchanged; LastCharPos counts from
// 1, so that 0 can mean the character is absent.
ShortString RepeatChar(uint8_t count, char ch);
ShortString ToUpper(const ShortString& text);
ShortString StripChars(char mode, char ch, const ShortString& text);
uint8_t LastCharPos(char ch, const ShortString& text);
ShortString NumberText(int32_t value);
ShortString CenterInField(const ShortString& text, uint8_t width, char fill);

}  // namespace tarv::platform
