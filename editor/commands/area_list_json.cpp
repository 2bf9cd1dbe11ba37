/*
 * Renders area records as JSON, both as a list of the whole table and as the differences between
 * two sets of records. AreaJsonMembers is the common base: it turns a record into ordered pairs of
 * key and JSON, which Whole wraps into an object and ReplaceJson compares key by key.
 * ListAreasAsJson leaves reading and output to WriteListOf and hands it AreaListJson as the maker,
 * so failures are handled as for the text list.
 */
#include "editor/commands/area_list_json.h"

#include <cstdio>

#include "editor/commands/area_list.h"
#include "editor/fields/dry_run_json.h"
#include "editor/fields/field_table.h"
#include "editor/fields/json_text.h"
#include "editor/fields/listed_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

namespace {

std::string Hex(const std::string& bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (char ch : bytes) {
        // A char may be signed, and a byte above 127 would then give a negative index. 0xb4
        // becomes "b4": 11 picks the b, 4 the 4.
        const auto byte = static_cast<uint8_t>(ch);
        out += Digits[byte >> 4];
        out += Digits[byte & 15];
    }
    return out;
}

// What the records cannot carry, in the words of the text list's comment.
std::string Unlisted(const std::string& name, size_t areas, int64_t size) {
    const int64_t whole = static_cast<int64_t>(areas) * RecordSize;
    if (size <= whole)
        return "";
    if (areas < static_cast<size_t>(MostRecords))
        return name + " ends in a partial area of " + std::to_string(size - whole) +
               " bytes, which is not listed";
    return name + " holds more than " + std::to_string(MostRecords) +
           " areas; those beyond are not listed";
}

// An area's object, its number under key first.
std::string Whole(const char* key, int number, const std::vector<AreaJsonMember>& members) {
    JsonObjectText object;
    // Add formats the number, while AddJson takes text that is JSON already, so the members'
    // strings are not quoted a second time.
    object.Add(key, number);
    for (const AreaJsonMember& member : members)
        object.AddJson(member.Key, member.Json);
    return object.Text();
}

// The JSON of key among members; "null" when it is not there.
std::string MemberJson(const std::vector<AreaJsonMember>& members, const std::string& key) {
    for (const AreaJsonMember& member : members) {
        if (member.Key == key)
            return member.Json;
    }
    // ReplaceJson shows this for a key that one side lacks: a filler found in the new record alone
    // gives from null and to its hex string.
    return "null";
}

}  // namespace

std::vector<AreaJsonMember> AreaJsonMembers(const AreaRecord& record) {
    const ListedRecord listed = ListRecord(record);
    std::vector<AreaJsonMember> members;
    const auto add = [&](std::string key, std::string json) {
        members.push_back({std::move(key), std::move(json)});
    };
    for (const FieldSpec* field : ListColumns()) {
        const uint8_t ListedRecord::*flag = FlagPartOf(*field);
        // Levels and flag bytes above 1 become bare numbers, flags of 0 and 1 their words as
        // strings, so the JSON type tells an unusual byte from a named value.
        if (field->Kind == FieldKind::Level)
            add(field->JsonName, std::to_string(listed.Security));
        else if (flag != nullptr && listed.*flag > 1)
            add(field->JsonName, std::to_string(listed.*flag));
        else
            add(field->JsonName, JsonString(ListedColumnText(*field, listed)));
    }
    // Filler, tails and lengths are left out when empty or unset, and they follow the readable
    // members, tails before lengths.
    if (!listed.Filler.empty())
        add("filler", JsonString(Hex(listed.Filler)));
    for (const FieldSpec* field : ListColumns()) {
        const ListedTextParts* parts = TextPartsOf(*field);
        if (parts != nullptr && !(listed.*parts->Tail).empty())
            add(std::string(field->JsonName) + "_tail", JsonString(Hex(listed.*parts->Tail)));
    }
    for (const FieldSpec* field : ListColumns()) {
        const ListedTextParts* parts = TextPartsOf(*field);
        if (parts != nullptr && (listed.*parts->Length).has_value())
            add(std::string(field->JsonName) + "_length", std::to_string(*(listed.*parts->Length)));
    }
    return members;
}

std::string AreaJsonRecord(int number, const AreaRecord& record) {
    return Whole("area", number, AreaJsonMembers(record));
}

std::string AreaListJson(const std::string& name, const std::vector<AreaRecord>& records,
                         int64_t size) {
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(TableChecksum(records)));
    JsonObjectText head;
    head.Add("table", name);
    head.Add("areas", static_cast<int64_t>(records.size()));
    head.Add("checksum", checksum);
    const std::string note = Unlisted(name, records.size(), size);
    if (!note.empty())
        head.Add("note", note);
    std::string text = head.Text();
    // Takes the closing brace off again so that the records array can go in as the last member;
    // the return line puts the brace back.
    text.pop_back();
    text += ",\"records\":[";
    for (size_t i = 0; i < records.size(); ++i)
        text += std::string(i == 0 ? "\n" : ",\n") +
                AreaJsonRecord(static_cast<int>(i + 1), records[i]);
    // With records, the bracket closes on a line of its own after the last object; an empty table
    // gives "[]}" on one line.
    return text + (records.empty() ? "]}\n" : "\n]}\n");
}

std::string ReplaceJson(const std::vector<AreaRecord>& old, const std::vector<AreaRecord>& made,
                        int64_t partialBytes) {
    std::vector<std::string> objects;
    // Areas are matched by position, not by content, so a record inserted at the front shows up as
    // changes in the areas behind it. With 3 old and 5 made records, areas 1 to 3 are compared
    // here, and 4 and 5 follow below as new_area.
    for (size_t i = 0; i < old.size() && i < made.size(); ++i) {
        const std::vector<AreaJsonMember> before = AreaJsonMembers(old[i]);
        const std::vector<AreaJsonMember> after = AreaJsonMembers(made[i]);
        // Every key either holds, in the order of a record's members.
        std::vector<std::string> keys;
        // Taking the new record's keys first keeps its member order; keys that only the old record
        // has go to the end.
        for (const auto* side : {&after, &before}) {
            for (const AreaJsonMember& member : *side) {
                bool known = false;
                for (const std::string& key : keys)
                    known = known || key == member.Key;
                if (!known)
                    keys.push_back(member.Key);
            }
        }
        for (const std::string& key : keys) {
            const std::string from = MemberJson(before, key);
            const std::string to = MemberJson(after, key);
            if (from == to)
                continue;
            JsonObjectText object;
            object.Add("area", static_cast<int64_t>(i + 1));
            object.Add("field", key);
            object.AddJson("from", from);
            object.AddJson("to", to);
            objects.push_back(object.Text());
        }
    }
    for (size_t i = old.size(); i < made.size(); ++i)
        objects.push_back(Whole("new_area", static_cast<int>(i + 1), AreaJsonMembers(made[i])));
    for (size_t i = made.size(); i < old.size(); ++i)
        objects.push_back(Whole("gone_area", static_cast<int>(i + 1), AreaJsonMembers(old[i])));
    // A cut-off area counts as the one after the last whole area: with 12 old records it is
    // gone_area 13, carrying its byte count in place of members.
    if (partialBytes > 0) {
        JsonObjectText object;
        object.Add("gone_area", static_cast<int64_t>(old.size() + 1));
        object.Add("partial_bytes", partialBytes);
        objects.push_back(object.Text());
    }
    return JsonLines(objects);
}

int ListAreasAsJson(AreaTable& table) {
    return WriteListOf(table, AreaListJson);
}

}  // namespace tarv::editor
