// The field switches of a script (/s /d /u /f /e /p) checked into the
// changes they ask for, and those changes applied to a record or described.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/fields/field_table.h"
#include "editor/store/area_record.h"

namespace tarv::editor {

// Whether a tidied path would pass the path check; nothing is made.
using PathProbe = bool (*)(const ShortString& path);

// The most characters a path prompt takes.
inline constexpr int TypedPathLimit = 50;

// A path as the path prompts take it: upper case, blanks dropped, trailing
// backslashes dropped (stored with one added). False with why set when it is
// longer than a prompt takes, empty once tidied, or refused by probe. A
// path whose last level goes under madeFirst (a path stored before it in the
// same run, made first, as the download path of A is made before the upload
// path is asked) passes when madeFirst does.
bool CheckScriptPath(const std::string& typed, PathProbe probe, ShortString& stored,
                     std::string& why, const std::optional<ShortString>& madeFirst = {});

// The prompt drops blanks as they are typed; a path given whole that holds
// one, by a switch or in an import, is refused rather than taken as another
// path. False with why set then.
bool PathWithoutBlank(const std::string& typed, std::string& why);

// A description from UTF-8: at most 40 characters, each with a code page
// glyph, none of them a control character, not empty.
bool CheckScriptDescription(const std::string& text, ShortString& stored, std::string& why);

// Every field of request checked, the level in levels (a changed area's
// unless told); one line per refused value goes into refusals ("/d: ...").
// True when none was refused.
bool CheckFieldRequest(const FieldRequest& request, PathProbe probe, FieldChanges& changes,
                       std::vector<std::string>& refusals, LevelRange levels = ChangedAreaLevels);

// True when changes asks for any field.
bool AnyChange(const FieldChanges& changes);

// record with every change made; the other bytes stay.
AreaRecord WithChanges(const AreaRecord& record, const FieldChanges& changes);

// One line per field that differs between before and after, such as
// "area 3: security 10 -> 20", each ending in a line feed.
std::string DescribeChanges(int area, const AreaRecord& before, const AreaRecord& after);

// A text or path in double quotes, as the dry-run lines show one: a blank
// at its end visible, a '"' in it as \", a byte below the blank as \xNN.
std::string QuotedText(const std::string& text);

// The line for a new area: "new area 13: security 20, ...".
std::string DescribeNewArea(int area, const AreaRecord& record);

}  // namespace tarv::editor
