/*
 * Turns the text of an area selection into a sorted list of area numbers. ParseAreaSelection
 * splits the text at commas and hands each piece to ReadItem, which reads one number or range,
 * checks it against the table's size and appends its numbers. A failure leaves a reason in why and
 * an empty list. IsManyAreaForm looks only at the shape of the text, so a true answer does not
 * mean that it parses.
 */
#include "editor/commands/area_selection.h"

#include <algorithm>
#include <cstdint>

#include "editor/commands/field_selection.h"

namespace tarv::editor {

namespace {

bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != lower[i])
            return false;
    }
    return true;
}

// Decimal digits only: a range or list has no room for signs or "$".
bool ReadNumber(std::string_view text, int64_t& number) {
    // At most nine digits keep the value at 999999999 or below, so ReadItem's cast to int loses
    // nothing.
    if (text.empty() || text.size() > 9)
        return false;
    number = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        number = number * 10 + (ch - '0');
    }
    return true;
}

bool ReadItem(std::string_view item, int areaCount, std::vector<int>& areas, std::string& why) {
    size_t dots = item.find("..");
    int64_t first = 0;
    int64_t last = 0;
    // Without dots, head and tail are both the whole item, so "7" is read as 7..7. The first ".."
    // divides: "1..2..3" leaves the tail "2..3", which ReadNumber refuses.
    std::string_view head = dots == std::string_view::npos ? item : item.substr(0, dots);
    std::string_view tail = dots == std::string_view::npos ? item : item.substr(dots + 2);
    if (!ReadNumber(head, first) || !ReadNumber(tail, last)) {
        why = "\"" + std::string(item) + "\" is no area number or range";
        return false;
    }
    if (last < first) {
        why = "the range " + std::string(item) + " is empty";
        return false;
    }
    for (int64_t n : {first, last}) {
        if (n < 1 || n > areaCount) {
            // ReadScript recognises this reason by its opening words, so the two must change
            // together.
            why = "there is no area " + std::to_string(n) + " (the table holds " +
                  std::to_string(areaCount) + ")";
            return false;
        }
    }
    for (int64_t n = first; n <= last; ++n)
        areas.push_back(static_cast<int>(n));
    return true;
}

}  // namespace

bool ParseAreaSelection(std::string_view text, int areaCount, std::vector<int>& areas,
                        std::string& why) {
    areas.clear();
    if (SameLetters(text, "all")) {
        if (areaCount < 1) {
            why = "the table holds no area";
            return false;
        }
        for (int n = 1; n <= areaCount; ++n)
            areas.push_back(n);
        return true;
    }
    if (text.empty()) {
        why = "no area named";
        return false;
    }
    size_t from = 0;
    for (;;) {
        size_t comma = text.find(',', from);
        // A comma at the end of text leaves an empty last item, which ReadItem refuses.
        std::string_view item = text.substr(
            from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        if (!ReadItem(item, areaCount, areas, why)) {
            // Items before the bad one have already added their numbers.
            areas.clear();
            return false;
        }
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    // Items may overlap or come in any order: "3,1..3" gathers 3, 1, 2, 3 and ends as 1, 2, 3.
    std::sort(areas.begin(), areas.end());
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    return true;
}

bool IsManyAreaForm(std::string_view text) {
    return SameLetters(text, "all") || IsFieldSelection(text) ||
           text.find("..") != std::string_view::npos || text.find(',') != std::string_view::npos;
}

}  // namespace tarv::editor
