// Any text through TidyPath: the blanks are gone, the end carries no
// backslash, nothing else is lost or added, and tidying again changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/fields/tidy_path.h"
#include "platform/short_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarv::platform::ShortString path(std::string_view(reinterpret_cast<const char*>(data), size));
    tarv::platform::ShortString tidy = tarv::editor::TidyPath(path);
    std::string kept;
    for (char c : path.view()) {
        if (c != ' ')
            kept += c;
    }
    std::string result = tidy.str();
    if (result.find(' ') != std::string::npos)
        std::abort();
    if (!result.empty() && result.back() == '\\')
        std::abort();
    // What was dropped besides the blanks is a run of backslashes at the end.
    if (kept.compare(0, result.size(), result) != 0)
        std::abort();
    if (kept.find_first_not_of('\\', result.size()) != std::string::npos)
        std::abort();
    if (!(tarv::editor::TidyPath(tidy) == tidy))
        std::abort();
    return 0;
}
