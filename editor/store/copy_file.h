// The whole-file copy that makes the scratch copy and puts it back.
#pragma once

#include <cstdint>

#include "editor/store/store_fault.h"
#include "platform/short_string.h"

namespace tarv::editor {

// CopyFile's results.
inline constexpr uint8_t CopyDone = 0;
inline constexpr uint8_t CopySameName = 1;
inline constexpr uint8_t CopyNoSource = 2;
inline constexpr uint8_t CopyNoTarget = 3;
inline constexpr uint8_t CopyTargetFull = 4;

// Copies source over target in blocks of 2048 bytes; an existing target is
// emptied in place first. Opens, reads and writes wait out another
// program's hold like every access; a read or write that still fails is the
// runtime error left in fault (the copy is then not whole). The copy is flushed to the disk before
// the answer; one that cannot be is CopyTargetFull, like one that did not fit.
uint8_t CopyFile(const platform::ShortString& source, const platform::ShortString& target,
                 StoreFault& fault);

// The same from the start of the open file in (left open) over target.
uint8_t CopyHandleOver(int in, const platform::ShortString& target, StoreFault& fault);

// Copies every byte of in from its start to out from its start and flushes
// out; false when it did not all fit or could not be flushed. crc, when
// given, is carried on over the bytes copied. A read or write that fails
// past the retries is left in fault.
bool CopyBetween(int in, int out, uint32_t* crc, StoreFault& fault);

}  // namespace tarv::editor
