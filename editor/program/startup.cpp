#include "editor/program/startup.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_output.h"
#include "console/field_input.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/screen_device.h"
#include "console/window.h"
#include "editor/commands/action_mode.h"
#include "editor/commands/area_list.h"
#include "editor/commands/area_list_json.h"
#include "editor/commands/argument_reading.h"
#include "editor/commands/command_line.h"
#include "editor/commands/command_update.h"
#include "editor/commands/response_file.h"
#include "editor/commands/script_run.h"
#include "editor/commands/script_switches.h"
#include "editor/commands/update_usage.h"
#include "editor/commands/usage_text.h"
#include "editor/program/fatal_error.h"
#include "editor/program/store_end.h"
#include "editor/screens/banner.h"
#include "editor/screens/browse.h"
#include "editor/screens/clock_display.h"
#include "editor/screens/exit_screen.h"
#include "editor/screens/notice.h"
#include "editor/store/area_file.h"
#include "editor/store/area_names.h"
#include "editor/store/rebuild_marker.h"
#include "platform/durable_files.h"
#include "platform/files.h"
#include "platform/standard_output.h"

namespace tarv::editor {

namespace {

// Exit code when the program cannot start at all.
constexpr int CannotStart = 2;
// Exit code of a listing or script command refused for an unfinished rebuild left as it was.
constexpr int UnfinishedRebuildLeft = 10;

// The areas the table here holds by its directory entry alone: nothing is
// opened, so no other program's hold is waited for. False when there is no
// table.
bool AreasByEntry(int64_t& areas) {
    std::string found;
    int64_t size = 0;
    const bool haveTable = platform::FindFileCaseBlind(AreaFileName, found) &&
                           platform::SizeOfNamedFile(found.c_str(), size) == platform::FileOk;
    areas = haveTable ? size / RecordSize : 0;
    if (areas > MostRecords)
        areas = MostRecords;
    return haveTable;
}

// A command line the update cannot take is refused before anything is drawn
// or opened, with its reason and the short usage. Beside a rebuild marker
// the table may be short until it is mended, so the range of /a waits for
// the count after the mend then.
void RefuseUnusableUpdate(const CommandLine& line) {
    int64_t areas = 0;
    const bool haveTable = AreasByEntry(areas);
    std::string problem = UpdateUsageProblem(line, haveTable ? areas : AreasUnknown);
    if (problem.empty())
        return;
    // Only a refusal looks for the marker (beside the real table, wherever
    // the name here leads), so a good command line costs no extra call.
    if (haveTable) {
        BindAreaFile();
        if (platform::IdentityOfName(MarkerPath().c_str()).Known)
            problem = UpdateUsageProblem(line, AreasUnknown);
        if (problem.empty())
            return;
    }
    const std::string text = RefusedUpdateText(problem, areas, haveTable) + "\n";
    std::fputs(text.c_str(), stderr);
    std::exit(CannotStart);
}

// Arguments that are not understood as a whole are refused before anything
// is drawn or opened: the reason and the short usage.
[[noreturn]] void RefuseArguments(const std::string& problem) {
    int64_t areas = 0;
    const bool haveTable = AreasByEntry(areas);
    const std::string text = RefusedUpdateText(problem, areas, haveTable) + "\n";
    std::fputs(text.c_str(), stderr);
    std::exit(CannotStart);
}

// The module start-ups, in the order they depend on each other. The command
// line comes first: it decides whether the screen is drawn at all. The
// update draws its banner and exit screen only where the terminal can show
// them; elsewhere it goes on as plain lines, as without a terminal.
CommandLine StartModules(int argc, char** argv) {
    CommandLine line = InitCommandTail(argc, argv);
    const ArgumentReading reading = ReadArguments(line);
    if (!reading.Problem.empty())
        RefuseArguments(reading.Problem);
    if (reading.Kind != CommandKind::Browse && reading.Kind != CommandKind::Update) {
        console::KeepOutputForData();
    } else if (HasParameters(line)) {
        RefuseUnusableUpdate(line);
        if (!console::ScreenFits())
            console::DrawNothing();
    }
    console::StartScreen();
    console::StartKeyboard();
    console::StartWindows();
    return line;
}

// A rebuild that died is mended before anything else; a live one is waited
// out like a held file, then the program ends.
void MendAtStart(AreaTable& table, void (*report)(const MendOutcome&)) {
    MendOutcome outcome = MendUnfinishedRebuild(table.Marker);
    EndOnStoreFault(outcome.Fault);
    if (outcome.Found == MarkerState::Live)
        EndWithPlainLine(outcome.Text(), platform::FileNotOpen);
    if (!outcome.First.empty())
        report(outcome);
    table.Marker.Report = report;
}

void SayMendLine(const MendOutcome& outcome) {
    platform::WriteStandardError("tarv: " + outcome.Text() + "\n");
}

void ShowMendNotice(const MendOutcome& outcome) {
    ShowNotice(outcome.First, outcome.Second);
}

// The area file counted, or the program ended when it is not there. The
// count opens the table as the action that follows needs it, and leaves it
// open for that action.
void CountTheAreaFile(AreaTable& table, void (*report)(const MendOutcome&), ShareMode mode) {
    // A plain file named TARVREA.DAT, in any case, in the current directory.
    if (!BindAreaFile())
        FatalFileError(FatalCode::AreaFileMissing);
    MendAtStart(table, report);
    CountAreasForAction(table, mode);
    EndOnStoreFault(table.Fault);
}

// True when one of the arguments is exactly long or brief.
bool Asked(int argc, char** argv, std::string_view brief, std::string_view longForm) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == brief || argv[i] == longForm)
            return true;
    }
    return false;
}

// The usage with the range of /a for the table here, if there is one. Only
// its directory entry is asked: nothing is opened, so no other program's
// hold is waited for.
[[noreturn]] void PrintHelp() {
    int64_t areas = 0;
    const bool haveTable = AreasByEntry(areas);
    std::string text = UsageText(areas, haveTable, true) + "\n";
    std::fputs(text.c_str(), stdout);
    std::exit(0);
}

// Each line of text as a plain line: on the screen, or on standard error.
void SayPlainLines(std::string_view text) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        SayPlainLine(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

// Each line of text as a line of console text.
void WriteConsoleLines(std::string_view text) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        console::WriteConsoleLine(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

// The table as plain text, or a script command: no banner, no exit screen.
// A rebuild that died and could not be mended (its backup does not match,
// its files are not the table's own, or they cannot be changed here) may
// have left the table short: nothing is listed or changed then, as a script
// would take the table for whole.
[[noreturn]] void RunWithoutScreen(AreaTable& table, const CommandLine& line,
                                   const std::function<int()>& command) {
    CountTheAreaFile(table, SayMendLine, CountModeFor(line, table));
    MendOutcome found;
    if (LeftForTheSysop(ExamineRebuildMarker(&found))) {
        CloseAreaFile(table);
        console::EndProgram(UnfinishedRebuildLeft);
    }
    int code = command();
    EndOnStoreFault(table.Fault);
    CloseAreaFile(table);
    console::EndProgram(code);
}

}  // namespace

// Browse or update, then the exit screen; a command line that could not be
// carried out says why below it.
void RunProgram(int argc, char** argv) {
    // Nothing of the terminal has been touched yet, so a plain exit will do.
    if (Asked(argc, argv, "-h", "--help"))
        PrintHelp();
    if (Asked(argc, argv, "-V", "--version")) {
        std::printf("%s\n", VersionText().c_str());
        std::exit(0);
    }
    if (!HasWords(JoinCommandTail(argc, argv)) && !console::HaveTerminal()) {
        std::fputs("tarv: the area editor needs a terminal on standard input and output.\n",
                   stderr);
        std::exit(CannotStart);
    }
    const CommandLine line = StartModules(argc, argv);
    AreaTable table;
    GuardOnEnd(table);
    if (ListRequested(line))
        RunWithoutScreen(table, line, [&] {
            return ReadScriptSwitches(line).ListJson ? ListAreasAsJson(table) : ListAreas(table);
        });
    if (ScriptRequested(line)) {
        // An import's input is read whole before the table is opened.
        const ImportInput input = ReadScriptInput(line);
        RunWithoutScreen(table, line, [&] { return RunScriptCommand(line, table, input); });
    }
    console::ClearArea(1, 1, 80, 25, console::White, console::Black);
    console::ClearScreenStartColours();
    ShowBanner();
    CountTheAreaFile(table, HasParameters(line) ? SayMendLine : ShowMendNotice,
                     CountModeFor(line, table));
    UpdateOutcome outcome;
    if (HasParameters(line)) {
        outcome = UpdateFromCommandLine(line, table);
    } else {
        BrowseAreas(table);
    }
    EndOnStoreFault(table.Fault);
    CloseAreaFile(table);
    ShowExitScreen();
    if (!outcome.Message.empty() && outcome.OnStandardError)
        SayPlainLines(outcome.Message);
    else
        WriteConsoleLines(outcome.Message);
    if (!outcome.Advice.empty() && console::PlainConsole())
        console::WriteNoteLine(outcome.Advice);
    console::EndProgram(outcome.ExitCode);
}

}  // namespace tarv::editor
