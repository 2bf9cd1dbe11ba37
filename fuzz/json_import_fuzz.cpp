// Any bytes as an area record and as a JSON import: a record written as
// /list:json writes it is read back by a restore as the same 256 bytes, and
// any record object that is taken becomes one line of /list's eight
// columns, whatever its strings hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/commands/area_import.h"
#include "editor/commands/area_list_json.h"
#include "editor/commands/import_json.h"
#include "editor/fields/json_text.h"
#include "editor/fields/listed_record.h"

namespace {

using namespace tarv::editor;

// Takes whatever path it is given, so no import below is refused by this check.
bool AnyPath(const ShortString&) {
    return true;
}

// Reads a full record from data, so the caller must first make sure that many bytes are there. No
// record may be refused, whatever its bytes: a failure at any step aborts.
void RoundTrip(const uint8_t* data) {
    AreaRecord record;
    std::memcpy(record.Bytes, data, sizeof record.Bytes);
    JsonValue value;
    JsonError error;
    std::string line;
    std::string why;
    const JsonValue* where = nullptr;
    ImportedArea area;
    // Each step feeds the next: record to JSON text, text to value, value to tabbed line, line to
    // area. The || chain stops at the first failure, so no step works on an unfilled result.
    if (!ParseJson(AreaJsonRecord(1, record), value, error) ||
        !JsonRecordLine(value, ImportUse::Restore, line, why, where) ||
        !ParseImportLine(line, Fields().size() + 2, ImportUse::Restore, 1, AnyPath, area, why))
        std::abort();
    const AreaRecord back = RecordFromListed(area.Listed);
    if (std::memcmp(back.Bytes, record.Bytes, sizeof record.Bytes) != 0)
        std::abort();
}

void Lines(const JsonValue& document) {
    const JsonValue* records = &document;
    if (document.Kind == JsonKind::Object) {
        records = JsonMember(document, "records");
        // An object without "records" has nothing to walk; any other document is walked itself.
        if (records == nullptr)
            return;
    }
    for (const JsonValue& item : records->Items) {
        for (ImportUse use : {ImportUse::Append, ImportUse::Restore}) {
            std::string line;
            std::string why;
            const JsonValue* where = nullptr;
            if (!JsonRecordLine(item, use, line, why, where)) {
                // A refusal must say why and point at the value at fault.
                if (why.empty() || where == nullptr)
                    std::abort();
                continue;
            }
            size_t tabs = 0;
            for (char ch : line) {
                tabs += ch == '\t' ? 1 : 0;
                if (ch == '\n' || ch == '\r')
                    std::abort();
            }
            // One tab fewer than columns: eight columns take seven tabs, so a raw tab from a
            // string would be an eighth and abort.
            if (tabs != Fields().size() + 1)
                std::abort();
            ImportedArea area;
            // The result is ignored, since a well-shaped line may still be refused for its values.
            ParseImportLine(line, Fields().size() + 2, use, 1, AnyPath, area, why);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= sizeof(AreaRecord::Bytes))
        RoundTrip(data);
    JsonValue document;
    JsonError error;
    if (ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), document, error))
        Lines(document);
    return 0;
}
