// The table as JSON (/list:json): one object with the table's fingerprint
// and its records, one record a line, every byte of each in it, so that jq
// reads it and /import takes it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// {"area":1,"security":10,"access":"equal","preview":"yes","description":...,
// "download":...,"upload":...}: a flag as its word for 0 and 1 and any other
// byte as a number, the texts as /list's glyphs, and the hidden bytes only
// when there are any: "filler", "description_tail" and the other tails in
// hex, "description_length" and the others as numbers.
std::string AreaJsonRecord(int number, const AreaRecord& record);

// A member of an area's object: its key and its value as JSON text.
struct AreaJsonMember {
    std::string Key;
    std::string Json;
};

// The members of AreaJsonRecord but the area.
std::vector<AreaJsonMember> AreaJsonMembers(const AreaRecord& record);

// A restore's dry run as JSON: for an area that changes, one object per
// member that differs ({"area":3,"field":"filler","from":"0a","to":null},
// null for a member a record does not have); a new area as its record
// under "new_area", an area that goes under "gone_area", and a partial
// record at the end, which the rebuild drops, as {"gone_area":N,
// "partial_bytes":P}. One array.
std::string ReplaceJson(const std::vector<AreaRecord>& old, const std::vector<AreaRecord>& made,
                        int64_t partialBytes);

// The whole document: {"table":NAME,"areas":N,"checksum":"0a1b2c3d",
// "records":[...]}, with "note" beside them when the file holds bytes the
// records do not (size is the file's). Ends in a line feed.
std::string AreaListJson(const std::string& name, const std::vector<AreaRecord>& records,
                         int64_t size);

// /list:json: reads every area as /list does and writes the document to
// standard output once all are read. The exit code: 0, or the failing
// result code with one line saying so.
int ListAreasAsJson(AreaTable& table);

}  // namespace tarv::editor
