// An import from JSON: the document /list:json writes (an object with the
// table's fingerprint and its "records"), or an array of record objects,
// each taken as the line of /list it stands for, so that every rule of the
// text import holds for it unchanged.
#pragma once

#include <string>
#include <vector>

#include "editor/commands/area_import.h"
#include "editor/commands/import_input.h"
#include "editor/fields/json_text.h"

namespace tarv::editor {

// Whether the input's first character other than a blank (after a byte
// order mark) opens a JSON array or object.
bool IsJsonImport(const std::vector<std::string>& lines);

// One record object as the tab-separated line of /list it stands for: the
// members by their names in the field table, the hidden bytes as the rest
// column's items. False with why set, naming the member, and where set to
// the value it is about.
bool JsonRecordLine(const JsonValue& record, ImportUse use, std::string& line, std::string& why,
                    const JsonValue*& where);

// The JSON document of lines into input's areas and fingerprint, each
// record checked as its line of /list would be; every refusal goes into
// refusals as "LABEL line N: member: why", the label input's.
void ReadJsonImport(const std::vector<std::string>& lines, ImportUse use, ImportInput& input,
                    std::vector<std::string>& refusals);

}  // namespace tarv::editor
