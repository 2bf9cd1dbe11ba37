// JSON text (RFC 8259) written and read: the strings and objects tarv
// writes, and a document read into a small value tree that says where each
// value stood, so that a refusal can name its line. Pure; no exceptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::editor {

// text, valid UTF-8, as a JSON string in double quotes: '"', '\' and the
// control characters escaped (U+0000 to U+001F as \u00XX), every other
// character as it is.
std::string JsonString(std::string_view text);

// One object on one line, its members in the order added:
// {"area":3,"field":"security"}.
class JsonObjectText {
  public:
    void Add(std::string_view key, int64_t number);
    void Add(std::string_view key, std::string_view text);
    // The value as it is, already JSON text.
    void AddJson(std::string_view key, std::string_view json);
    // The object so far, closed.
    std::string Text() const;

  private:
    std::string members_;
};

enum class JsonKind : uint8_t { Null, Bool, Number, String, Array, Object };

struct JsonPair;

struct JsonValue {
    JsonKind Kind = JsonKind::Null;
    bool Bool = false;
    // A number as it was written; an integer only when it has no fraction
    // and no exponent (JsonInteger).
    std::string Number;
    // A string, in UTF-8.
    std::string Text;
    std::vector<JsonValue> Items;
    // An object's members in the order written; no key twice.
    std::vector<JsonPair> Members;
    // Where the value starts: line and column (characters) from 1.
    int Line = 1;
    int Column = 1;
};

struct JsonPair {
    std::string Key;
    JsonValue Value;
};

struct JsonError {
    int Line = 1;
    int Column = 1;
    std::string Why;
};

// The deepest nesting of arrays and objects a document may have.
inline constexpr int JsonDepthLimit = 64;

// The most values (of any kind, arrays and objects too) a document may
// hold: a whole table of areas, every member given, is well below it, and a
// larger document would cost memory far beyond its own size.
inline constexpr int64_t JsonValueLimit = int64_t{1} << 20;

// text, a whole JSON document (a UTF-8 byte order mark before it is
// skipped, blanks around it are allowed), into value. False with error set
// for anything RFC 8259 does not allow, text that is no UTF-8, a string
// that holds a lone surrogate, an object that names a key twice, nesting
// deeper than JsonDepthLimit, and more values than JsonValueLimit.
bool ParseJson(std::string_view text, JsonValue& value, JsonError& error);

// The member of object named key; nullptr when there is none or object is
// no object.
const JsonValue* JsonMember(const JsonValue& object, std::string_view key);

// A number with no fraction and no exponent, from lowest to highest, into
// number; false otherwise.
bool JsonInteger(const JsonValue& value, int64_t lowest, int64_t highest, int64_t& number);

// "a string", "an object", ...: the kind as a refusal names it.
const char* JsonKindName(JsonKind kind);

}  // namespace tarv::editor
