// Typed characters beyond ASCII, as the terminal's charset sends them, made
// into keys: their code page 437 byte, or a key the fields refuse.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/key_decoder.h"
#include "platform/key_press.h"
#include "platform/terminal_caps.h"

namespace tarv::platform {

// How the terminal sends characters beyond ASCII: as UTF-8, as code page
// 437 bytes, or in another codeset that iconv converts.
struct TypedCharset {
    enum class Kind : uint8_t { Utf8, CodePage, Converted };
    Kind From = Kind::Utf8;
    void* Converter = nullptr;  // iconv's handle for Converted
};

// The typed charset of a terminal whose glyphs go out in charset: the
// locale's codeset (as nl_langinfo names it) for Local, UTF-8 when iconv
// does not know it. Kept open for the program's life.
TypedCharset OpenTypedCharset(Charset charset, const char* codeset);

// Lets iconv's handle go; typed is UTF-8 afterwards.
void CloseTypedCharset(TypedCharset& typed);

// Decodes the character at the front of bytes (its first byte 128 or more)
// in typed's charset, which is not UTF-8 (the key decoder's own). An incomplete character waits for
// more unless timedOut; bytes that are no character are dropped.
DecodeStatus DecodeTypedChar(const TypedCharset& typed, const uint8_t* bytes, size_t length,
                             bool timedOut, KeyPress& key, size_t& consumed);

}  // namespace tarv::platform
