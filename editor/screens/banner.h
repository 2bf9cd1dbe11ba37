// The banner on rows 1 to 5, painted once and kept for the whole run.
#pragma once

#include "platform/short_string.h"

namespace tarv::editor {

// Paints rows 1 to 5 and clears rows 6 to 25.
void ShowBanner();

// Today's date, e.g. "Sunday September 30, 1990".
platform::ShortString DateText();

}  // namespace tarv::editor
