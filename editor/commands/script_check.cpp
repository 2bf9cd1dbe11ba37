/*
 * Reads the whole table into facts, has CheckTable draw the problem lines from them, and prints
 * those lines and a summary as one text. CheckTable is given FindDirectoryOnDisk to ask about
 * folders, which passes on only the result code.
 */
#include "editor/commands/script_check.h"

#include <string>
#include <string_view>

#include "editor/commands/failure_advice.h"
#include "editor/commands/script_output.h"
#include "editor/commands/script_records.h"
#include "editor/commands/table_check.h"
#include "platform/drives.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

int FindDirectoryOnDisk(std::string_view dosPath) {
    std::string host;
    return platform::FindDirectory(dosPath, host);
}

}  // namespace

int CheckWholeTable(AreaTable& table) {
    TableFacts facts;
    int failedArea = 0;
    int result = ReadTableFacts(table, facts, failedArea);
    if (table.Fault)
        return result;
    if (result != platform::FileOk) {
        SayMessage("No check made: reading area " + std::to_string(failedArea) +
                   " failed: " + ResultInWords(result) + ".");
        return result;
    }
    std::string text;
    std::vector<std::string> problems = CheckTable(facts, FindDirectoryOnDisk);
    for (const std::string& line : problems)
        text += line + "\n";
    text += "TARVREA.DAT: " + CheckSummary(facts.WholeRecords, problems.size()) + "\n";
    result = PrintResults(text);
    if (result != platform::FileOk)
        return result;
    // Reached only after a successful write: a failed one gives its own result code, even when
    // there are problems.
    return problems.empty() ? 0 : TableProblemsFound;
}

}  // namespace tarv::editor
