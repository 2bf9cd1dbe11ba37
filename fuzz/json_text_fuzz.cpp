// Any bytes through the JSON reader: a refusal points inside the text, and a
// document read is written again and read back as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/fields/json_text.h"

namespace {

using tarv::editor::JsonKind;
using tarv::editor::JsonValue;

// Turns a value back into JSON text, nested values by recursion. Numbers are returned as the text
// the reader stored, so no conversion can round them.
std::string Written(const JsonValue& value) {
    switch (value.Kind) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return value.Bool ? "true" : "false";
        case JsonKind::Number:
            return value.Number;
        case JsonKind::String:
            return tarv::editor::JsonString(value.Text);
        case JsonKind::Array: {
            std::string out = "[";
            // The opening bracket alone has size 1, so the first item gets no comma: "[" becomes
            // "[1", then "[1,2".
            for (const JsonValue& item : value.Items)
                out += (out.size() > 1 ? "," : "") + Written(item);
            return out + "]";
        }
        case JsonKind::Object: {
            tarv::editor::JsonObjectText object;
            for (const tarv::editor::JsonPair& member : value.Members)
                object.AddJson(member.Key, Written(member.Value));
            return object.Text();
        }
    }
    // Reached only when Kind holds none of the values above.
    std::abort();
}

// Strict equality: items and members must come in the same order, and numbers must match as
// stored. The sizes are compared first, which keeps the index loops below within both values.
bool Same(const JsonValue& a, const JsonValue& b) {
    if (a.Kind != b.Kind || a.Bool != b.Bool || a.Number != b.Number || a.Text != b.Text ||
        a.Items.size() != b.Items.size() || a.Members.size() != b.Members.size())
        return false;
    for (size_t i = 0; i < a.Items.size(); ++i) {
        if (!Same(a.Items[i], b.Items[i]))
            return false;
    }
    for (size_t i = 0; i < a.Members.size(); ++i) {
        if (a.Members[i].Key != b.Members[i].Key || !Same(a.Members[i].Value, b.Members[i].Value))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonValue value;
    tarv::editor::JsonError error;
    if (!tarv::editor::ParseJson(text, value, error)) {
        size_t lines = 1;
        for (char ch : text)
            lines += ch == '\n' ? 1 : 0;
        if (error.Why.empty() || error.Line < 1 || static_cast<size_t>(error.Line) > lines ||
            error.Column < 1 || static_cast<size_t>(error.Column) > size + 1)
            std::abort();
        return 0;
    }
    const std::string again = Written(value);
    JsonValue reread;
    // Text written from an accepted value must itself be accepted, so a refusal here aborts just
    // as a difference does.
    if (!tarv::editor::ParseJson(again, reread, error) || !Same(value, reread))
        std::abort();
    return 0;
}
