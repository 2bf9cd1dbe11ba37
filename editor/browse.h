// The browse loop: one area at a time, a command key per pass.
#pragma once

#include <cstdint>

namespace tarv::editor {

// The keys the loop accepts, after upper-casing.
inline constexpr char BrowseKeys[] = "\x1B&+-ADFIPQRSTU";

// Whether key, upper-cased (a to z only), is one of BrowseKeys; gives the
// upper-cased key in upper.
bool IsBrowseKey(uint8_t key, uint8_t& upper);

// Shows the current area and runs command keys until Q or Esc.
void BrowseAreas();

}  // namespace tarv::editor
