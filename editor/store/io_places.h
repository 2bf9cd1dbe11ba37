// Every place code IoCheck names, in one table: the number after the colon
// of "Runtime error NNN at 0000:YYYY." tells which step failed, so no two
// steps share one.
#pragma once

#include <cstdint>

namespace tarv::editor {

// Record operations.
inline constexpr uint16_t ReadAreaPlace = 0x0101;
inline constexpr uint16_t ReadScratchPlace = 0x0102;
inline constexpr uint16_t WriteAreaPlace = 0x0103;
inline constexpr uint16_t CountPlace = 0x0104;
// The whole-file copy.
inline constexpr uint16_t CopyReadPlace = 0x0201;
inline constexpr uint16_t CopyWritePlace = 0x0202;
inline constexpr uint16_t CopyCloseSourcePlace = 0x0203;
inline constexpr uint16_t CopyCloseTargetPlace = 0x0204;
// The response file of the command line.
inline constexpr uint16_t ResponseEndPlace = 0x0301;
inline constexpr uint16_t ResponseLinePlace = 0x0302;
inline constexpr uint16_t ResponseClosePlace = 0x0303;

inline constexpr uint16_t AllPlaces[] = {
    ReadAreaPlace,    ReadScratchPlace,  WriteAreaPlace,       CountPlace,
    CopyReadPlace,    CopyWritePlace,    CopyCloseSourcePlace, CopyCloseTargetPlace,
    ResponseEndPlace, ResponseLinePlace, ResponseClosePlace,
};

}  // namespace tarv::editor
