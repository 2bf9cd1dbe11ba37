/*
 * Parses a JSON document into a tree of JsonValue and writes JSON strings and objects. Reader
 * descends recursively over one string_view: Document calls Value, which chooses by the first
 * character, and Array and Object call Value again for what they hold. Its methods share the
 * reading place, the line and column, a count of values and one error; a failure is recorded where
 * it is found, passed up as false and handed out by Document. Numbers stay source text until
 * JsonInteger converts them, so parsing rounds nothing. JsonObjectText works the other way and
 * joins members into an object's text.
 */
#include "editor/fields/json_text.h"

#include <cstdio>
#include <limits>
#include <unordered_set>

namespace tarv::editor {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// The point's size decides the byte count: U+20AC is below 0x10000 and becomes E2 82 AC.
// Surrogates are not checked for here; Unicode refuses lone ones and joins pairs before it calls.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The length of the UTF-8 sequence at text[at]; 0 for bytes that are no
// UTF-8, an overlong form, a surrogate or a point beyond U+10FFFF.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    const int extra = byte < 0x80         ? 0
                      : (byte >> 5) == 6  ? 1
                      : (byte >> 4) == 14 ? 2
                      : (byte >> 3) == 30 ? 3
                                          : -1;
    // Checked before the loop, so that the loop can index every following byte: a text that ends
    // after E2 82 gives 0.
    if (extra < 0 || at + static_cast<size_t>(extra) >= text.size())
        return 0;
    char32_t point = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<uint8_t>(text[at + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    // ED A0 80, for one, decodes to 0xD800 and is refused as a surrogate.
    if (point < Least[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return static_cast<size_t>(extra) + 1;
}

std::string PointName(char32_t point) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
    return name;
}

// Serves one document, as nothing resets the place or the count. It only views the text, which
// must outlive it.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Document(JsonValue& value, JsonError& error) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;
        SkipBlanks();
        if (!Value(value, 0))
            return Failed(error);
        SkipBlanks();
        // One value is the whole document: in "{} 1" the 1 is refused.
        if (at_ < text_.size()) {
            Fail("text after the end of the document: " + Shown());
            return Failed(error);
        }
        return true;
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
    int64_t values_ = 0;
    JsonError error_;

    bool Failed(JsonError& error) const {
        // The caller's error is written only on failure. The constant false lets Document return
        // the call directly.
        error = error_;
        return false;
    }

    bool Fail(std::string why) {
        // Records the current reading place, so it must be called before stepping past the
        // offending character. Callers return its false at once, which keeps a later message from
        // replacing it.
        error_ = {line_, column_, std::move(why)};
        return false;
    }

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return text_[at_]; }

    // Moves past n bytes of one line.
    void Step(size_t n = 1) {
        for (size_t i = 0; i < n && at_ < text_.size(); ++i, ++at_) {
            // Columns count characters, not bytes: continuation bytes (10xxxxxx) add nothing, so a
            // two-byte letter moves the column by one.
            if ((static_cast<uint8_t>(text_[at_]) & 0xC0) != 0x80)
                ++column_;
        }
    }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char ch = Peek();
            // The only place where the line number rises. With "\r\n" the '\r' adds a column that
            // the '\n' then resets, so the pair ends one line.
            if (ch == '\n') {
                ++at_;
                ++line_;
                column_ = 1;
            } else if (ch == ' ' || ch == '\t' || ch == '\r') {
                Step();
            } else {
                return;
            }
        }
    }

    // The character at the reading place, as a refusal names it.
    std::string Shown() const {
        if (AtEnd())
            return "the end of the text";
        const auto byte = static_cast<uint8_t>(Peek());
        // Visible ASCII is quoted; a blank or a control character is given by number, such as
        // U+0020.
        if (byte >= 0x21 && byte < 0x7F)
            return std::string("'") + Peek() + "'";
        const size_t length = Utf8Length(text_, at_);
        if (length == 0)
            return "a byte that is no UTF-8";
        // A single byte is taken whole, since the mask would cut it: 0x7F would turn into 0x3F.
        char32_t point = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (size_t i = 1; i < length; ++i)
            point = (point << 6) | (static_cast<uint8_t>(text_[at_ + i]) & 0x3F);
        return PointName(point);
    }

    void Place(JsonValue& value) const {
        value.Line = line_;
        value.Column = column_;
    }

    bool Value(JsonValue& value, int depth) {
        // Reset and placed before anything can fail, so the value carries the line and column of
        // its first character.
        value = JsonValue();
        Place(value);
        if (AtEnd())
            return Fail("a value is missing at the end of the text");
        // The count runs over the whole document at every depth. Array items and member values
        // count, keys do not.
        if (++values_ > JsonValueLimit)
            return Fail("more than " + std::to_string(JsonValueLimit) + " values in the document");
        switch (Peek()) {
            case '{':
                // Only arrays and objects add a level, so an outermost one has depth 1 and a plain
                // value at the top has 0.
                return Object(value, depth + 1);
            case '[':
                return Array(value, depth + 1);
            case '"':
                value.Kind = JsonKind::String;
                return String(value.Text);
            case 't':
                value.Bool = true;
                return Word("true", value, JsonKind::Bool);
            case 'f':
                return Word("false", value, JsonKind::Bool);
            case 'n':
                return Word("null", value, JsonKind::Null);
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9'))
                    return Number(value);
                return Fail("no value starts with " + Shown());
        }
    }

    bool Word(std::string_view word, JsonValue& value, JsonKind kind) {
        // A text that ends early compares unequal, so "tru" is refused. With "truex" the word is
        // taken and the caller then refuses the x.
        if (text_.substr(at_, word.size()) != word)
            return Fail("no value starts with " + Shown() +
                        " (true, false and null are lower case)");
        Step(word.size());
        value.Kind = kind;
        return true;
    }

    bool Digits() {
        // Needs at least one digit. It records no error on false, so that each caller can word its
        // own.
        if (AtEnd() || Peek() < '0' || Peek() > '9')
            return false;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
            Step();
        return true;
    }

    bool Number(JsonValue& value) {
        const size_t from = at_;
        if (Peek() == '-')
            Step();
        if (!AtEnd() && Peek() == '0') {
            // After a leading 0 only a point, an exponent or the end of the number may follow:
            // "0", "-0" and "0.5" pass, "012" is refused at its 1.
            Step();
            if (!AtEnd() && Peek() >= '0' && Peek() <= '9')
                return Fail("a number has no leading zeros");
        } else if (!Digits()) {
            return Fail("a number needs a digit, not " + Shown());
        }
        if (!AtEnd() && Peek() == '.') {
            Step();
            if (!Digits())
                return Fail("a number needs a digit after its point, not " + Shown());
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            Step();
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
                Step();
            if (!Digits())
                return Fail("a number needs a digit in its exponent, not " + Shown());
        }
        value.Kind = JsonKind::Number;
        // Kept exactly as written, sign and exponent included, so "1.50" stays "1.50".
        value.Number = std::string(text_.substr(from, at_ - from));
        return true;
    }

    bool Hex4(char32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (AtEnd())
                return Fail("\\u needs four hex digits");
            const char ch = Peek();
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0)
                return Fail("\\u needs four hex digits, not " + Shown());
            // Each digit shifts the earlier ones up by four bits: 2, 0, A, C gives 0x20AC. Upper
            // and lower case are both taken.
            unit = (unit << 4) | static_cast<char32_t>(digit);
            Step();
        }
        return true;
    }

    // After "\u": one code unit, or a surrogate pair as one character.
    // A surrogate refused is named where its escape starts.
    bool Unicode(std::string& out) {
        const int line = line_;
        // The backslash and the u have been stepped over, one column each, so two back is where
        // the escape starts. It is saved now because Hex4 moves on.
        const int column = column_ - 2;
        const auto refuse = [&](char32_t unit, const char* why) {
            error_ = {line, column, "\\u" + PointName(unit).substr(2) + why};
            return false;
        };
        char32_t unit = 0;
        if (!Hex4(unit))
            return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return refuse(unit, " is a lone low surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The low half must follow at once. At the end of the text substr gives an empty view,
            // as Step does not move past the end, and that is refused too.
            if (text_.substr(at_, 2) != "\\u")
                return refuse(unit, " is a high surrogate without its low one");
            Step(2);
            char32_t low = 0;
            if (!Hex4(low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return refuse(unit, " is a high surrogate without its low one");
            // Each half brings ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, unit);
        return true;
    }

    bool Escape(std::string& out) {
        // Steps over the backslash, which String has seen but not passed.
        Step();
        if (AtEnd())
            return Fail("a string is not closed");
        const char ch = Peek();
        static constexpr struct {
            char Letter;
            char Byte;
        } Simple[] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'b', '\b'},
                      {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'}};
        for (const auto& escape : Simple) {
            if (ch == escape.Letter) {
                out += escape.Byte;
                Step();
                return true;
            }
        }
        if (ch == 'u') {
            Step();
            return Unicode(out);
        }
        return Fail("no escape \\" + Shown() + " in a string");
    }

    bool String(std::string& out) {
        // Steps over the opening quote; callers must already have found it here.
        Step();
        for (;;) {
            if (AtEnd())
                return Fail("a string is not closed");
            const auto byte = static_cast<uint8_t>(Peek());
            if (byte == '"') {
                Step();
                return true;
            }
            if (byte == '\\') {
                if (!Escape(out))
                    return false;
                // Escape has moved past the whole escape, so there is nothing left to step over.
                continue;
            }
            // Refusing raw line breaks here also keeps the line number right, since Step does not
            // count lines.
            if (byte < 0x20)
                return Fail("the control character " + PointName(byte) +
                            " stands in a string unescaped");
            const size_t length = Utf8Length(text_, at_);
            if (length == 0)
                return Fail("a string holds a byte that is no UTF-8");
            out += text_.substr(at_, length);
            Step(length);
        }
    }

    bool Deeper(int depth) {
        // Checked before the bracket is passed, so the error points at it. This limit also bounds
        // the recursion, since each nested array or object takes further calls on the stack.
        if (depth > JsonDepthLimit)
            return Fail("nested deeper than " + std::to_string(JsonDepthLimit) + " levels");
        Step();
        SkipBlanks();
        return true;
    }

    bool Array(JsonValue& value, int depth) {
        value.Kind = JsonKind::Array;
        if (!Deeper(depth))
            return false;
        if (!AtEnd() && Peek() == ']') {
            Step();
            return true;
        }
        for (;;) {
            JsonValue item;
            if (!Value(item, depth))
                return false;
            value.Items.push_back(std::move(item));
            SkipBlanks();
            if (AtEnd())
                return Fail("an array is not closed");
            if (Peek() == ']') {
                Step();
                return true;
            }
            if (Peek() != ',')
                return Fail("',' or ']' expected after an item, not " + Shown());
            // The loop goes straight on to Value, so "[1,]" fails because no value starts with
            // ']'.
            Step();
            SkipBlanks();
        }
    }

    bool Object(JsonValue& value, int depth) {
        value.Kind = JsonKind::Object;
        if (!Deeper(depth))
            return false;
        if (!AtEnd() && Peek() == '}') {
            Step();
            return true;
        }
        // A key looked up among those before it: one pass, however many.
        std::unordered_set<std::string> keys;
        for (;;) {
            // After a comma this is reached again, so a closing brace right after it is refused as
            // not being a key.
            if (AtEnd() || Peek() != '"')
                return Fail("a key in double quotes expected, not " + Shown());
            // Saved before String moves on, so that a repeated key is reported at its opening
            // quote.
            const int line = line_;
            const int column = column_;
            std::string key;
            if (!String(key))
                return false;
            if (!keys.insert(key).second) {
                error_ = {line, column, "the key " + JsonString(key) + " is given twice"};
                return false;
            }
            SkipBlanks();
            if (AtEnd() || Peek() != ':')
                return Fail("':' expected after a key, not " + Shown());
            Step();
            SkipBlanks();
            JsonValue member;
            if (!Value(member, depth))
                return false;
            // The key can be moved from here because the set holds its own copy.
            value.Members.push_back({std::move(key), std::move(member)});
            SkipBlanks();
            if (AtEnd())
                return Fail("an object is not closed");
            if (Peek() == '}') {
                Step();
                return true;
            }
            if (Peek() != ',')
                return Fail("',' or '}' expected after a member, not " + Shown());
            Step();
            SkipBlanks();
        }
    }
};

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto byte = static_cast<uint8_t>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += HexDigits[byte >> 4];
            out += HexDigits[byte & 0x0F];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void JsonObjectText::Add(std::string_view key, int64_t number) {
    AddJson(key, std::to_string(number));
}

void JsonObjectText::Add(std::string_view key, std::string_view text) {
    AddJson(key, JsonString(text));
}

void JsonObjectText::AddJson(std::string_view key, std::string_view json) {
    // The json text goes in as it stands and must be one complete value; only the key is quoted
    // and escaped. Repeated keys are not looked for, so callers must give each one once.
    if (!members_.empty())
        members_ += ',';
    members_ += JsonString(key);
    members_ += ':';
    members_ += json;
}

std::string JsonObjectText::Text() const {
    return "{" + members_ + "}";
}

bool ParseJson(std::string_view text, JsonValue& value, JsonError& error) {
    // The value is filled while reading, so after false it may hold part of the document and
    // should not be used.
    return Reader(text).Document(value, error);
}

const JsonValue* JsonMember(const JsonValue& object, std::string_view key) {
    // Searches in document order. The pointer leads into the object and holds only while its
    // members stay unchanged.
    for (const JsonPair& member : object.Members) {
        if (member.Key == key)
            return &member.Value;
    }
    return nullptr;
}

bool JsonInteger(const JsonValue& value, int64_t lowest, int64_t highest, int64_t& number) {
    // Goes by spelling, not by amount: "1.0" and "1e3" are refused although they are whole
    // numbers.
    if (value.Kind != JsonKind::Number || value.Number.find_first_of(".eE") != std::string::npos)
        return false;
    const bool negative = value.Number[0] == '-';
    // Magnitudes are gathered as negatives, which reach one further.
    int64_t sum = 0;
    for (size_t i = negative ? 1 : 0; i < value.Number.size(); ++i) {
        const int digit = value.Number[i] - '0';
        // Tests before multiplying, as signed overflow is undefined. With sum at
        // -922337203685477580 a digit 8 still fits and gives exactly the minimum, while a 9 is
        // refused.
        if (sum < (std::numeric_limits<int64_t>::min() + digit) / 10)
            return false;
        // "12" runs 0, -1, -12 and is turned round below; "-12" stays as it is.
        sum = sum * 10 - digit;
    }
    if (!negative) {
        // 9223372036854775808 without a minus gets this far, but its positive value does not fit
        // in int64_t, so it cannot be negated.
        if (sum == std::numeric_limits<int64_t>::min())
            return false;
        sum = -sum;
    }
    if (sum < lowest || sum > highest)
        return false;
    // Written only once all the checks have passed; on false the caller's number is unchanged.
    number = sum;
    return true;
}

const char* JsonKindName(JsonKind kind) {
    // The names carry their article so that they fit into a sentence. The return after the switch
    // covers a value outside the listed kinds.
    switch (kind) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return "true or false";
        case JsonKind::Number:
            return "a number";
        case JsonKind::String:
            return "a string";
        case JsonKind::Array:
            return "an array";
        case JsonKind::Object:
            return "an object";
    }
    return "a value";
}

}  // namespace tarv::editor
