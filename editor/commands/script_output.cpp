/*
 * Keeps results on standard output apart from messages on standard error, so that a script can
 * take the one without the other. Messages go through SayMessage, which gives them their prefix;
 * the usage is written without it.
 */
#include "editor/commands/script_output.h"

#include "editor/commands/failure_advice.h"
#include "editor/commands/script_records.h"
#include "editor/commands/usage_text.h"
#include "platform/files.h"
#include "platform/standard_output.h"

namespace tarv::editor {

void SayMessage(const std::string& line) {
    platform::WriteStandardError("tarv: " + line + "\n");
}

void SayMessages(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        SayMessage(line);
}

int RefuseWithUsage(const AreaTable& table, const std::vector<std::string>& lines) {
    SayMessages(lines);
    platform::WriteStandardError(UsageText(table.Count, true, true) + "\n");
    return ScriptRefused;
}

int PrintResults(const std::string& text) {
    int result = platform::WriteStandardOutput(text);
    // A failed write is told on the other stream.
    if (result != platform::FileOk)
        SayMessage("the results could not be written: " + ResultInWords(result) + ".");
    return result;
}

}  // namespace tarv::editor
