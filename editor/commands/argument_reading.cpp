/*
 * Decides which command the arguments name and whether they can be carried out as given.
 * ReadArguments splits each argument into a Given, then asks SingleAreaUpdate whether the old tail
 * reading applies; otherwise ReadScript checks the switches against the tables of Rules and Takes
 * and fills ScriptSwitches from them. The first problem found ends the reading with its reason in
 * Problem. Kind can still be Browse at that point, so a caller has to look at Problem before Kind.
 * The request functions at the end each read the whole line anew and keep no state between calls.
 */
#include "editor/commands/argument_reading.h"

#include <map>
#include <string_view>
#include <vector>

#include "editor/commands/area_selection.h"
#include "editor/commands/field_selection.h"
#include "editor/fields/field_table.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

namespace {

// One argument as a switch: its name in lower case without "/", "-" or "--",
// and its value after the first ":" or "=".
struct Given {
    // Holds the short name after an alias is resolved, so --dry-run is stored as "n".
    // ReadArguments empties it for an argument that could not be read.
    std::string Name;
    std::string Text;
    // Tells "/s" from "/s:", whose value is given but empty.
    bool HasValue = false;
    std::string Value;
    bool FromFile = false;
};

// ValueName serves only the message for a missing value; TakesValue decides what SwitchProblem
// accepts.
struct SwitchRule {
    std::string Name;
    bool TakesValue;
    std::string ValueName;
};

// The value a field's switch takes, as the usage names it.
const char* ValueName(const FieldSpec& field) {
    switch (field.Kind) {
        case FieldKind::Level:
            return "LEVEL";
        case FieldKind::Path:
            return "PATH";
        case FieldKind::Flag:
            return "yes|no";
        default:
            return "TEXT";
    }
}

// Every switch of the command line: the commands' own, then one for each
// field of the field table.
const std::vector<SwitchRule>& Rules() {
    // Built once, at the first call, and not changed after that, so the pointers RuleOf returns
    // stay valid.
    static const std::vector<SwitchRule> rules = [] {
        std::vector<SwitchRule> all = {
            {"a", true, "AREAS"}, {"import", true, "FILE"}, {"cmdline", true, "FILE"},
            {"list", false, ""},  {"check", false, ""},     {"add", false, ""},
            {"n", false, ""},     {"v", false, ""},         {"replace", false, ""},
        };
        // A field added to the field table becomes a known switch here and is accepted by /add and
        // /a through Takes, without a change to either list.
        for (const FieldSpec& field : Fields())
            all.push_back({std::string(1, field.Switch), true, ValueName(field)});
        return all;
    }();
    return rules;
}

// The long forms and the switch each stands for.
constexpr struct {
    const char* Long;
    const char* Name;
} Aliases[] = {{"dry-run", "n"}, {"verbose", "v"}};

// The switches each command takes besides its own.
const std::vector<std::string>& Takes(CommandKind kind) {
    static const std::vector<std::string> none = {"cmdline"};
    static const std::vector<std::string> import = {"cmdline", "n", "replace"};
    static const std::vector<std::string> add = [] {
        std::vector<std::string> names = {"cmdline", "n"};
        for (const FieldSpec& field : Fields())
            names.emplace_back(1, field.Switch);
        return names;
    }();
    // Starts as a copy of add, so whatever /add takes, /a takes too, and /v besides.
    static const std::vector<std::string> change = [] {
        std::vector<std::string> names = add;
        names.emplace_back("v");
        return names;
    }();
    switch (kind) {
        case CommandKind::Import:
            return import;
        case CommandKind::Add:
            return add;
        case CommandKind::Change:
            return change;
        default:
            return none;
    }
}

// Changes ASCII letters only; other bytes stay as they are, whatever the locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return lower;
}

// The rule of a switch by its name; nullptr for one tarv does not know.
const SwitchRule* RuleOf(const std::string& name) {
    for (const SwitchRule& rule : Rules()) {
        if (name == rule.Name)
            return &rule;
    }
    return nullptr;
}

// What was typed, as a reason shows it: a byte a terminal would act on, or
// one outside ASCII, as "?".
std::string Shown(std::string_view text) {
    std::string shown(text);
    for (char& ch : shown) {
        if (ch < ' ' || ch > '~')
            ch = '?';
    }
    return shown;
}

// text as a switch; false with why set when it is none tarv knows.
bool ReadGiven(const std::string& text, bool fromFile, Given& given, std::string& why) {
    given = Given();
    given.Text = text;
    given.FromFile = fromFile;
    std::string_view body = text;
    // Tested before the single "-", which would otherwise take "--dry-run" as a switch named
    // "-dry-run".
    const bool longForm = body.substr(0, 2) == "--";
    if (longForm) {
        body.remove_prefix(2);
    } else if (!body.empty() && (body[0] == '/' || body[0] == '-')) {
        body.remove_prefix(1);
    } else {
        why = "tarv: " + (text.empty() ? std::string("an empty argument") : Shown(text)) +
              " is no switch: switches start with / or -";
        return false;
    }
    // The first mark divides and later ones belong to the value: "/import:a=b" has the value
    // "a=b". A long form divides at "=" only.
    const size_t mark = longForm ? body.find('=') : body.find_first_of(":=");
    given.Name = Lower(body.substr(0, mark));
    if (mark != std::string_view::npos) {
        given.HasValue = true;
        // Taken from the text as typed, since only the name is put in lower case; paths and texts
        // keep their capitals.
        given.Value = std::string(body.substr(mark + 1));
    }
    if (longForm) {
        // Long forms are looked up in Aliases alone, so "--list" is unknown although "/list" is a
        // switch.
        for (const auto& alias : Aliases) {
            if (given.Name == alias.Long) {
                given.Name = alias.Name;
                return true;
            }
        }
        why = "tarv: unknown switch " + Shown(text);
        return false;
    }
    // A lone "/" or "-" ends here too, because no rule has an empty name.
    if (RuleOf(given.Name) == nullptr) {
        why = "tarv: unknown switch " + Shown(text);
        return false;
    }
    return true;
}

// The switches that leave the line open to the single-area update; one readable switch outside
// them makes it a script command.
bool IsSingleAreaSwitch(const std::string& name) {
    return name == "a" || name == "s" || name == "cmdline";
}

// /a is a command as well as the holder of the areas, so "/a:2 /add" counts as two commands and is
// refused.
bool IsCommand(const std::string& name) {
    return name == "list" || name == "check" || name == "import" || name == "add" || name == "a";
}

// Expects a name IsCommand accepts; what is left after the four tests is "a".
CommandKind KindOf(const std::string& name) {
    if (name == "list")
        return CommandKind::List;
    if (name == "check")
        return CommandKind::Check;
    if (name == "import")
        return CommandKind::Import;
    if (name == "add")
        return CommandKind::Add;
    return CommandKind::Change;
}

// The single-area update reads its switches from the tail: /a:3/s:20 is two
// switches there. Only a, s and cmdline, with /a one area, make it.
bool SingleAreaUpdate(const CommandLine& line, const std::vector<Given>& given) {
    for (const Given& g : given) {
        // An empty name marks an argument ReadGiven could not read. It does not rule out the
        // update, which takes its values from the tail and not from these arguments.
        if (!g.Name.empty() && !IsSingleAreaSwitch(g.Name))
            return false;
    }
    // With no /a in the tail the line still counts as the update, whose usage check comes later.
    // With one, "/a:3" stays here while "/a:1..3" and "/a:all" go on to ReadScript.
    return FindParam(line, "/a", true) == 0 || !IsManyAreaForm(ParamText(line, "/a").view());
}

// Returns the reason given cannot stand, or an empty string. The name must have a rule, as
// RuleOf's result is used unchecked; ReadArguments sees to that by calling ReadScript only when
// every argument was readable.
std::string SwitchProblem(const Given& given, const CommandLine& line) {
    const SwitchRule& rule = *RuleOf(given.Name);
    const std::string name = "/" + rule.Name;
    if (rule.TakesValue && !given.HasValue)
        return "tarv: " + name + " takes its value after a colon: " + name + ":" + rule.ValueName;
    // The one value of the dry run and of the list: JSON in place of text.
    const bool jsonForm = given.Name == "n" || given.Name == "list";
    // "/n:JSON" passes because the value is compared in lower case; "/n:" is refused, since an
    // empty value is still a value.
    if (!rule.TakesValue && given.HasValue && !(jsonForm && Lower(given.Value) == "json"))
        return "tarv: " + name + " takes no value" + (jsonForm ? " other than json" : "") + ": " +
               Shown(given.Text);
    if (given.Name == "cmdline") {
        if (given.FromFile)
            return "tarv: " + Shown(given.Text) +
                   " stands in the response file, which names no other";
        // The tail's reading of the name must equal the whole argument. For "/cmdline:my-file" the
        // tail yields "my", so the two differ and the switch is refused.
        if (ParamText(line, "/cmdline").str() != given.Value)
            return "tarv: " + Shown(given.Text) +
                   ": a response file's name ends at a blank, - or /, and quotes are no part "
                   "of it; name one without them";
    }
    return "";
}

// Relies on SwitchProblem having passed: a value on /list or /n can then only be json, so HasValue
// alone sets the JSON form.
void Fill(ScriptSwitches& switches, const Given& given) {
    const std::string& v = given.Value;
    FieldRequest& fields = switches.Fields;
    const std::string& name = given.Name;
    if (name == "a") {
        switches.Areas = v;
    } else if (name == "s") {
        fields.HasSecurity = true;
        // The length is tested before the conversion, so a value longer than Capacity counts as
        // unreadable. HasSecurity stays true either way, which tells an unreadable level from one
        // not given. ReadNumber takes "$" for hexadecimal: "$14" is 20.
        fields.SecurityReadable = v.size() <= static_cast<size_t>(ShortString::Capacity) &&
                                  ReadNumber(ShortString(v), fields.Security);
    } else if (name == "import") {
        // Standard input gets a path, so the import can be given one like any other file.
        switches.Import = v == "-" ? std::string("/dev/stdin") : v;
    } else if (name == "list") {
        switches.List = true;
        switches.ListJson = given.HasValue;
    } else if (name == "check") {
        switches.Check = true;
    } else if (name == "add") {
        switches.Add = true;
    } else if (name == "n") {
        switches.DryRun = true;
        switches.DryRunJson = given.HasValue;
    } else if (name == "v") {
        switches.Verbose = true;
    } else if (name == "replace") {
        switches.Replace = true;
    }
    // A text's, path's or flag's switch is its field's.
    const FieldSpec* field = name.size() == 1 ? FieldOfSwitch(name[0]) : nullptr;
    // The level is left out because the branch for "s" has stored it as a number.
    if (field != nullptr && field->Kind != FieldKind::Level)
        SetGivenValue(fields, *field, v);
}

// The command the switches name, its switches checked and filled in.
ArgumentReading ReadScript(const CommandLine& line, const std::vector<Given>& given) {
    ArgumentReading reading;
    // The pointers refer to elements of given, which does not change while they are in use.
    std::map<std::string, const Given*> seen;
    const Given* command = nullptr;
    for (const Given& g : given) {
        const std::string problem = SwitchProblem(g, line);
        if (!problem.empty()) {
            reading.Problem = problem;
            return reading;
        }
        // A failed emplace leaves the earlier entry in place, so at still leads to the first of
        // the two for the message. Names are compared after aliases are resolved: "/n --dry-run"
        // is one switch given twice.
        auto [at, fresh] = seen.emplace(g.Name, &g);
        if (!fresh) {
            reading.Problem = "tarv: /" + g.Name + " is given twice: " + Shown(at->second->Text) +
                              " and " + Shown(g.Text);
            return reading;
        }
        if (IsCommand(g.Name)) {
            if (command != nullptr) {
                reading.Problem = "tarv: " + Shown(command->Text) + " and " + Shown(g.Text) +
                                  " do not go together: give one command";
                return reading;
            }
            command = &g;
        }
    }
    if (command == nullptr) {
        reading.Problem =
            "tarv: no command: name areas with /a:AREAS, or give /add, /import:FILE, /check or "
            "/list";
        return reading;
    }
    reading.Kind = KindOf(command->Name);
    const std::vector<std::string>& takes = Takes(reading.Kind);
    for (const Given& g : given) {
        // The command is skipped by its address; its own name is not in the list of what it takes.
        if (&g == command)
            continue;
        bool taken = false;
        for (const std::string& name : takes)
            taken = taken || name == g.Name;
        if (!taken) {
            reading.Problem = "tarv: " + Shown(command->Text) + " takes no /" + g.Name + ": " +
                              Shown(g.Text) + " means nothing there";
            return reading;
        }
    }
    // Filled only after the checks above, so a line they refuse leaves Switches at its defaults.
    for (const Given& g : given)
        Fill(reading.Switches, g);
    // Only /a leads to Change, and SwitchProblem has refused one without a value, so Areas is set
    // when it is read below.
    if (reading.Kind == CommandKind::Change) {
        std::vector<int> areas;
        std::string why;
        FieldSelection selection;
        // The range against the table is checked once it is counted.
        if (IsFieldSelection(*reading.Switches.Areas)) {
            // The parsed selection is dropped; this call only finds out whether the text can be
            // read. The same holds for the list of areas below.
            if (!ParseFieldSelection(*reading.Switches.Areas, selection, why))
                reading.Problem = "tarv: /a: " + Shown(why);
        } else if (!ParseAreaSelection(*reading.Switches.Areas, static_cast<int>(MostRecords),
                                       areas, why) &&
                   why.rfind("there is no area", 0) != 0) {
            reading.Problem = "tarv: /a: " + Shown(why);
        }
        // A reason found in the selection goes first and is not replaced.
        if (reading.Problem.empty() && !AnyFieldSwitch(reading.Switches.Fields))
            reading.Problem = "tarv: /a names areas, but no field switch says what to change";
    }
    return reading;
}

}  // namespace

ArgumentReading ReadArguments(const CommandLine& line) {
    ArgumentReading reading;
    // A line without words keeps the default Kind, Browse.
    if (!HasParameters(line))
        return reading;
    std::vector<Given> given;
    std::string firstProblem;
    for (size_t i = 0; i < line.Arguments.size(); ++i) {
        Given g;
        std::string why;
        // The program's own arguments come first in Arguments; from ArgumentCount on they are
        // lines of the response file.
        const bool fromFile = static_cast<int>(i) >= line.ArgumentCount;
        if (!ReadGiven(line.Arguments[i], fromFile, g, why)) {
            if (firstProblem.empty())
                firstProblem = why;
            // ReadGiven may have set a name before it failed, and SingleAreaUpdate goes by empty
            // names.
            g.Name.clear();
        }
        given.push_back(g);
    }
    // Must come before firstProblem is reported: the update has its own reading of the line and
    // its own refusals.
    if (SingleAreaUpdate(line, given)) {
        reading.Kind = CommandKind::Update;
        return reading;
    }
    if (firstProblem.empty() && line.ArgumentsCut)
        firstProblem = "tarv: the response file is longer than 1 MiB; nothing of it is taken";
    if (!firstProblem.empty()) {
        reading.Kind = CommandKind::Change;
        reading.Problem = firstProblem;
        return reading;
    }
    return ReadScript(line, given);
}

// False for a line with a problem, even if /list is in it, as in "/list /add".
bool ListRequested(const CommandLine& line) {
    const ArgumentReading reading = ReadArguments(line);
    return reading.Problem.empty() && reading.Kind == CommandKind::List;
}

bool ScriptRequested(const CommandLine& line) {
    const ArgumentReading reading = ReadArguments(line);
    const CommandKind kind = reading.Kind;
    return reading.Problem.empty() && kind != CommandKind::Browse && kind != CommandKind::Update &&
           kind != CommandKind::List;
}

// For a line that names no script command, or one refused before the filling, these are the
// defaults.
ScriptSwitches ReadScriptSwitches(const CommandLine& line) {
    return ReadArguments(line).Switches;
}

}  // namespace tarv::editor
