/*
 * Renders area records as JSON text for a dry run: a field becomes one finished JSON value, and
 * the objects built from such values are joined into a single array. A change is found by
 * comparing the rendered values of two records, so a difference that would print the same is not
 * reported.
 */
#include "editor/fields/dry_run_json.h"

#include "editor/fields/field_table.h"
#include "editor/fields/json_text.h"

namespace tarv::editor {

namespace {

// The result is finished JSON, a bare number or a quoted string, so callers hand it to AddJson
// rather than Add.
std::string JsonValueOf(const FieldSpec& field, const AreaRecord& record) {
    if (field.Kind == FieldKind::Level)
        return std::to_string(LevelOf(field, record));
    // A flag byte other than 0 and 1 as a number, as /list:json gives it.
    if (field.Kind == FieldKind::Flag && FlagOf(field, record) > 1)
        return std::to_string(FlagOf(field, record));
    return JsonString(FieldText(field, record));
}

}  // namespace

std::vector<std::string> JsonChanges(int area, const AreaRecord& before, const AreaRecord& after) {
    std::vector<std::string> objects;
    for (const FieldSpec& field : Fields()) {
        const std::string from = JsonValueOf(field, before);
        const std::string to = JsonValueOf(field, after);
        if (from == to)
            continue;
        JsonObjectText object;
        object.Add("area", area);
        object.Add("field", field.JsonName);
        object.AddJson("from", from);
        object.AddJson("to", to);
        objects.push_back(object.Text());
    }
    return objects;
}

std::string JsonNewArea(int area, const AreaRecord& record) {
    JsonObjectText object;
    object.Add("new_area", area);
    for (const FieldSpec* field : ListColumns())
        object.AddJson(field->JsonName, JsonValueOf(*field, record));
    return object.Text();
}

std::string JsonLines(const std::vector<std::string>& objects) {
    if (objects.empty())
        return "[]\n";
    std::string text = "[\n";
    // JSON allows no comma after the last element: of three objects, those at 0 and 1 get one, the
    // one at 2 does not.
    for (size_t i = 0; i < objects.size(); ++i)
        text += objects[i] + (i + 1 < objects.size() ? ",\n" : "\n");
    return text + "]\n";
}

}  // namespace tarv::editor
