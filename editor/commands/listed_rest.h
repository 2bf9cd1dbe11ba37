// The last column of /list: the bytes of a record that its readable columns
// do not show, as blank-separated items ("filler=0a00ff
// description-tail=41 download-length=200"), empty when there are none.
#pragma once

#include <string>

#include "editor/fields/listed_record.h"

namespace tarv::editor {

// The items of listed's hidden bytes, the bytes in lower-case hex.
std::string RestText(const ListedRecord& listed);

// The items of text into listed's filler, tails and length bytes (the rest
// of listed is left alone). Each item once; the hex in either case, two
// digits a byte, at most the bytes of its field; a length only beyond its
// field's capacity and at most 255, and only when lengthsTaken. False with
// why set.
bool ReadRestText(const std::string& text, bool lengthsTaken, ListedRecord& listed,
                  std::string& why);

}  // namespace tarv::editor
