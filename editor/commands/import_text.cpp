/*
 * Reads an import's input line by line under one byte limit for the whole. The open, the end test
 * and each read set the same result code, so the first failure ends the loop and chooses the
 * message after the close.
 */
#include "editor/commands/import_text.h"

#include "editor/commands/failure_advice.h"
#include "editor/commands/response_file.h"
#include "editor/commands/script_output.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace tarv::editor {

bool ReadImportText(const std::string& name, const std::string& label,
                    std::vector<std::string>& lines) {
    platform::TextFile file;
    size_t total = 0;
    int result = platform::OpenTextFile(name.c_str(), file, PipeWriterSilenceMs);
    for (bool atEnd = false; result == platform::FileOk && total <= ImportTextLimit;) {
        result = platform::TextFileAtEnd(file, atEnd);
        if (result != platform::FileOk || atEnd)
            break;
        std::string line;
        result = platform::ReadTextLine(file, line, ImportTextLimit - total + 1);
        // The one more stands for the line's end, so blank lines use up the limit too: "a", "" and
        // "bc" count 6.
        total += line.size() + 1;
        lines.push_back(std::move(line));
    }
    if (file.Fd >= 0)
        platform::CloseTextFile(file);
    if (result != platform::FileOk) {
        SayMessage("/import: " + label + " could not be read: " + ResultInWords(result) + ".");
        return false;
    }
    if (total > ImportTextLimit) {
        SayMessage("/import: " + label + " holds more than " +
                   std::to_string(ImportTextLimit >> 20) + " MiB; nothing of it is taken");
        return false;
    }
    return true;
}

}  // namespace tarv::editor
