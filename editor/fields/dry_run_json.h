// The dry run's lines as JSON (/n:json): one object per change of a field
// and one per new area, all in one array, the fields by their JSON names.
#pragma once

#include <string>
#include <vector>

#include "editor/store/area_record.h"

namespace tarv::editor {

// One object per field that differs between before and after, in the
// order of the text lines: {"area":3,"field":"security","from":10,"to":20}.
// Levels are numbers; flags their words, read as the text lines read them;
// texts as /list writes them.
std::vector<std::string> JsonChanges(int area, const AreaRecord& before, const AreaRecord& after);

// {"new_area":13,"security":20,"access":"equal-or-greater",...}.
std::string JsonNewArea(int area, const AreaRecord& record);

// The objects as one array, one a line: "[\n{...},\n{...}\n]\n"; "[]\n" for
// none.
std::string JsonLines(const std::vector<std::string>& objects);

}  // namespace tarv::editor
