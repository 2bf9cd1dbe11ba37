// The source tree findable by name: every source file beside its header,
// and no two files that reach each other through their includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Root = TARV_SOURCE_ROOT;
// The editor's rooms, then the layers beneath them.
const char* const Rooms[] = {"editor/store", "editor/fields", "editor/screens", "editor/commands",
                             "editor/program"};
const char* const Folders[] = {"editor/store",    "editor/fields",  "editor/screens",
                               "editor/commands", "editor/program", "console",
                               "platform"};

// Which folders each room's files may include, beside its own: the build
// offers exactly these through the room's view.
const std::map<std::string, std::set<std::string>> MayInclude = {
    {"editor/store", {"platform"}},
    {"editor/fields", {"editor/store", "platform"}},
    {"editor/screens", {"editor/fields", "editor/store", "console", "platform"}},
    {"editor/commands", {"editor/fields", "editor/store", "console", "platform"}},
    {"editor/program",
     {"editor/screens", "editor/commands", "editor/fields", "editor/store", "console", "platform"}},
};

// A file of the tree by its folder and stem: "console/box" for box.h and
// box.cpp, "editor/store/rebuild" for rebuild.h and rebuild.cpp.
using Unit = std::string;

std::vector<fs::path> SourcesIn(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Root / folder)) {
        const auto ext = entry.path().extension();
        if (ext == ".cpp" || ext == ".h")
            files.push_back(entry.path());
    }
    return files;
}

Unit UnitOf(const fs::path& file) {
    return (file.parent_path().lexically_relative(Root) / file.stem()).string();
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::regex IncludeLine(
    R"re(#include "(((editor/[a-z]+)|console|platform)/[^"/]+)\.(h|cpp)")re");

// Which units each unit's header and source include.
std::map<Unit, std::set<Unit>> IncludeGraph() {
    std::map<Unit, std::set<Unit>> graph;
    for (const char* folder : Folders) {
        for (const fs::path& file : SourcesIn(folder)) {
            const Unit unit = UnitOf(file);
            auto& reached = graph[unit];
            const std::string s = ReadText(file);
            for (std::sregex_iterator it(s.begin(), s.end(), IncludeLine), end; it != end; ++it) {
                if ((*it)[1] != unit)
                    reached.insert((*it)[1]);
            }
        }
    }
    return graph;
}

// A unit on a path back to itself, with that path; empty when there is none.
std::vector<Unit> FindLoop(const std::map<Unit, std::set<Unit>>& graph) {
    std::map<Unit, int> state;  // 1 on the current path, 2 done
    std::vector<Unit> path;
    std::vector<Unit> loop;
    std::function<bool(const Unit&)> visit = [&](const Unit& u) {
        state[u] = 1;
        path.push_back(u);
        auto found = graph.find(u);
        if (found != graph.end()) {
            for (const Unit& next : found->second) {
                if (state[next] == 1) {
                    loop.assign(std::find(path.begin(), path.end(), next), path.end());
                    loop.push_back(next);
                    return true;
                }
                if (state[next] == 0 && visit(next))
                    return true;
            }
        }
        path.pop_back();
        state[u] = 2;
        return false;
    };
    for (const auto& [unit, reached] : graph) {
        if (state[unit] == 0 && visit(unit))
            break;
    }
    return loop;
}

TEST(SourceLayout, EveryConsoleAndPlatformSourceHasItsHeader) {
    for (const char* folder : {"console", "platform"}) {
        for (const fs::path& file : SourcesIn(folder)) {
            if (file.extension() != ".cpp")
                continue;
            fs::path header = file;
            header.replace_extension(".h");
            EXPECT_TRUE(fs::exists(header)) << file.lexically_relative(Root) << " has no header";
        }
    }
}

// main.cpp is the program's entry alone: nothing includes it.
TEST(SourceLayout, EveryEditorSourceButMainHasItsHeader) {
    for (const char* room : Rooms) {
        int sources = 0;
        for (const fs::path& file : SourcesIn(room)) {
            if (file.extension() != ".cpp" || file.filename() == "main.cpp")
                continue;
            ++sources;
            fs::path header = file;
            header.replace_extension(".h");
            EXPECT_TRUE(fs::exists(header)) << file.lexically_relative(Root) << " has no header";
        }
        EXPECT_GT(sources, 0) << room << " was read";
    }
}

// The editor's files are in its rooms, none beside them.
TEST(SourceLayout, EveryEditorFileIsInARoom) {
    for (const auto& entry : fs::directory_iterator(Root / "editor")) {
        const std::string name = entry.path().lexically_relative(Root).string();
        EXPECT_TRUE(entry.is_directory() && MayInclude.count(name) > 0)
            << name << " is not one of the editor's rooms";
    }
}

// The build's views say what each room sees; this says it in one table and
// names the file that reaches further.
TEST(SourceLayout, EachRoomIncludesOnlyTheRoomsItMay) {
    for (const char* room : Rooms) {
        const std::set<std::string>& allowed = MayInclude.at(room);
        for (const fs::path& file : SourcesIn(room)) {
            const std::string s = ReadText(file);
            for (std::sregex_iterator it(s.begin(), s.end(), IncludeLine), end; it != end; ++it) {
                const std::string folder = (*it)[2];
                EXPECT_TRUE(folder == room || allowed.count(folder) > 0)
                    << file.lexically_relative(Root) << " includes " << (*it)[1] << ".h";
            }
        }
    }
}

// The editor's state travels as arguments: no header shares a variable.
TEST(SourceLayout, NoEditorHeaderDeclaresAVariable) {
    static const std::regex declaration(R"re((^|\n)\s*extern )re");
    for (const char* room : Rooms) {
        for (const fs::path& file : SourcesIn(room)) {
            if (file.extension() != ".h")
                continue;
            EXPECT_FALSE(std::regex_search(ReadText(file), declaration))
                << file.lexically_relative(Root) << " declares a variable";
        }
    }
}

TEST(SourceLayout, NoFilesIncludeEachOtherRoundALoop) {
    const auto graph = IncludeGraph();
    ASSERT_GT(graph.count("console/screen"), 0u) << "the tree was read";
    const std::vector<Unit> loop = FindLoop(graph);
    std::string shown;
    for (const Unit& u : loop)
        shown += (shown.empty() ? "" : " -> ") + u;
    EXPECT_TRUE(loop.empty()) << shown;
}

}  // namespace
