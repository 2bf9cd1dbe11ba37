/*
 * Turns the hidden bytes of a listed record into one text and back. RestText collects the items
 * and joins them with blanks; ReadRestText splits at blanks and hands each item to ReadItem, which
 * stores what ReadHex or ReadLength accepts. Both directions build the names of tails and lengths
 * with ListedTextKey and reach their members through TextPartsOf, so what is written reads back
 * under the same names. A refusal's reason goes up through why and gets the item's name on the
 * way.
 */
#include "editor/commands/listed_rest.h"

#include <set>
#include <vector>

namespace tarv::editor {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

std::string Hex(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        // Without the cast a char above 0x7f could be negative and index before HexDigits. The
        // byte 0xa5 takes the digits at 10 and 5: "a5".
        const auto byte = static_cast<uint8_t>(ch);
        out += HexDigits[byte >> 4];
        out += HexDigits[byte & 15];
    }
    return out;
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// into := the bytes of text, left alone when they are refused.
bool ReadHex(const std::string& text, size_t most, std::string& into, std::string& why) {
    if (text.size() % 2 != 0) {
        why = "an odd number of hex digits";
        return false;
    }
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            why = "\"" + text.substr(i, 2) + "\" is no hex byte";
            return false;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    // Fewer bytes than most are accepted, none included: "filler=" stores an empty string.
    if (bytes.size() > most) {
        why = std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(most) +
              " there are";
        return false;
    }
    into = bytes;
    return true;
}

bool ReadLength(const std::string& text, int capacity, uint8_t& length, std::string& why) {
    int value = 0;
    bool digits = !text.empty() && text.size() <= 3;
    for (char ch : text) {
        digits = digits && ch >= '0' && ch <= '9';
        value = value * 10 + (ch - '0');
    }
    // With a capacity of 30, "31" to "255" pass and "30" is refused; an empty text fails because
    // digits starts false.
    if (!digits || value > 255 || value <= capacity) {
        why = "\"" + text + "\" is no length byte from " + std::to_string(capacity + 1) +
              " to 255 (a length within the field is the text's own)";
        return false;
    }
    length = static_cast<uint8_t>(value);
    return true;
}

// Runs of blanks, at the ends too, make no empty items: " a=1  b=2 " gives "a=1" and "b=2". A tab
// does not separate.
std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    size_t from = 0;
    while (from < text.size()) {
        const size_t start = text.find_first_not_of(' ', from);
        if (start == std::string::npos)
            break;
        const size_t end = text.find(' ', start);
        items.push_back(text.substr(start, end - start));
        from = end == std::string::npos ? text.size() : end;
    }
    return items;
}

// One item into listed; false with why set.
bool ReadItem(const std::string& item, bool lengthsTaken, ListedRecord& listed, std::string& why) {
    const size_t mark = item.find('=');
    const std::string name = item.substr(0, mark);
    const std::string value = mark == std::string::npos ? "" : item.substr(mark + 1);
    if (mark == std::string::npos) {
        why = "no value: an item is name=value";
        return false;
    }
    if (name == "filler")
        return ReadHex(value, FillerSize, listed.Filler, why);
    for (const FieldSpec& field : Fields()) {
        // A field without parts has neither a tail nor a length item, so its name ends up refused
        // as no such item.
        const ListedTextParts* parts = TextPartsOf(field);
        if (parts == nullptr)
            continue;
        const std::string key = ListedTextKey(field);
        if (name == key + "-tail")
            return ReadHex(value, static_cast<size_t>(field.Width), listed.*parts->Tail, why);
        if (name == key + "-length") {
            // Refused rather than skipped: otherwise the length byte the input asks for would be
            // lost without a word.
            if (!lengthsTaken) {
                why = "a length byte is restored only by /replace; a new area's is its text's";
                return false;
            }
            uint8_t length = 0;
            if (!ReadLength(value, field.Width, length, why))
                return false;
            listed.*parts->Length = length;
            return true;
        }
    }
    why =
        "no such item (filler, description-tail, download-tail, upload-tail, "
        "description-length, download-length, upload-length)";
    return false;
}

}  // namespace

// Items come in a fixed order, the filler, then the tails, then the lengths, the last two in
// column order. Equal hidden bytes so give equal texts, which the dry run of a restore relies on
// when it compares them.
std::string RestText(const ListedRecord& listed) {
    std::vector<std::string> items;
    if (!listed.Filler.empty())
        items.push_back("filler=" + Hex(listed.Filler));
    for (const FieldSpec* field : ListColumns()) {
        const ListedTextParts* parts = TextPartsOf(*field);
        if (parts != nullptr && !(listed.*parts->Tail).empty())
            items.push_back(ListedTextKey(*field) + "-tail=" + Hex(listed.*parts->Tail));
    }
    for (const FieldSpec* field : ListColumns()) {
        const ListedTextParts* parts = TextPartsOf(*field);
        if (parts != nullptr && (listed.*parts->Length).has_value())
            items.push_back(ListedTextKey(*field) +
                            "-length=" + std::to_string(*(listed.*parts->Length)));
    }
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

// Items are stored one by one, so those before a refused one are already in listed when the answer
// is false.
bool ReadRestText(const std::string& text, bool lengthsTaken, ListedRecord& listed,
                  std::string& why) {
    std::set<std::string> seen;
    for (const std::string& item : Items(text)) {
        const std::string name = item.substr(0, item.find('='));
        // The names are compared, not the values: "filler=00 filler=00" is refused too.
        if (!seen.insert(name).second) {
            why = "rest: " + name + " is given twice";
            return false;
        }
        if (!ReadItem(item, lengthsTaken, listed, why)) {
            why = "rest: " + name + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace tarv::editor
