// Prompted field input in one include: text, upper-case text, whole numbers
// within limits and yes/no answers, each given the style it is drawn in.
#pragma once

#include "console/ask_text.h"
#include "console/field_editor.h"
#include "console/number_input.h"
#include "console/prompt_style.h"
