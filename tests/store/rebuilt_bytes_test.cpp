// The new table a rebuild writes, made from the bytes its hold read: which
// record goes, where the new one goes, and what a partial record at the end
// becomes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/store/rebuild.h"

namespace {

using namespace tarv::editor;

// Records whole records, record i filled with 'a' + i, then tail bytes of
// a partial one.
std::vector<uint8_t> Records(const char* letters, size_t tail = 0) {
    std::vector<uint8_t> bytes;
    for (const char* c = letters; *c != '\0'; ++c)
        bytes.insert(bytes.end(), RecordSize, static_cast<uint8_t>(*c));
    bytes.insert(bytes.end(), tail, 0xEE);
    return bytes;
}

TEST(RebuiltBytes, EachRequestMakesItsTable) {
    struct Case {
        RebuildCommand Command;
        int16_t Index;
        bool HasNewArea;
        const char* Old;
        size_t Tail;
        const char* New;  // 'N' is the new area
    } cases[] = {
        {RebuildCommand::Purge, 0, false, "abcd", 0, "bcd"},
        {RebuildCommand::Purge, 2, false, "abcd", 0, "abd"},
        {RebuildCommand::Purge, 3, false, "abcd", 0, "abc"},
        {RebuildCommand::Purge, 9, false, "abcd", 0, "abcd"},  // past the last: all kept
        {RebuildCommand::Purge, 0, false, "a", 0, ""},
        {RebuildCommand::Purge, 1, false, "abc", 100, "ac"},  // the partial record is dropped
        {RebuildCommand::Insert, 0, true, "abcd", 0, "Nabcd"},
        {RebuildCommand::Insert, 2, true, "abcd", 0, "abNcd"},
        {RebuildCommand::Insert, 3, true, "abcd", 0, "abcNd"},
        {RebuildCommand::Insert, 9, true, "ab", 0, "abN"},  // the table shrank meanwhile
        {RebuildCommand::Insert, 1, false, "abcd", 0, "abcd"},
        {RebuildCommand::Insert, 0, false, "", 0, ""},  // an empty table stays empty
        {RebuildCommand::Insert, 1, true, "ab", 7, "aNb"},
    };
    for (const Case& c : cases) {
        RebuildRequest request;
        request.Command = c.Command;
        request.Index = c.Index;
        request.HasNewArea = c.HasNewArea;
        for (uint8_t& byte : request.NewArea.Bytes)
            byte = 'N';
        EXPECT_EQ(RebuiltBytes(Records(c.Old, c.Tail), request), Records(c.New))
            << (c.Command == RebuildCommand::Insert ? "insert " : "purge ") << c.Index << " of "
            << c.Old;
    }
}

// A replace makes the table its records alone, whatever the old one held,
// a partial record at its end too.
TEST(RebuiltBytes, AReplaceIsItsRecordsAlone) {
    for (size_t tail : {size_t{0}, size_t{100}}) {
        for (const char* old : {"", "a", "abcd"}) {
            for (const char* made : {"", "x", "xyz"}) {
                RebuildRequest request;
                request.Command = RebuildCommand::Replace;
                for (const char* c = made; *c != '\0'; ++c) {
                    AreaRecord record;
                    for (uint8_t& byte : record.Bytes)
                        byte = static_cast<uint8_t>(*c);
                    request.Records.push_back(record);
                }
                EXPECT_EQ(RebuiltBytes(Records(old, tail), request), Records(made))
                    << old << " + " << tail << " -> " << made;
            }
        }
    }
}

}  // namespace
