#include "editor/store/area_names.h"

#include "platform/file_facts.h"
#include "platform/file_lookup.h"

namespace tarv::editor {

namespace {

std::string areaPath = AreaFileName;
// The table's folder with its last slash; empty for the current directory.
std::string folder;
std::string scratchPath = ScratchFileName;
std::string markerPath = MarkerFileName;
std::string freshPath = FreshBackupFileName;

// The name of an existing case-blind match, else the name as it is.
std::string Bind(const char* name, bool& there) {
    std::string found;
    there = platform::FindFileCaseBlind(name, found);
    return there ? found : std::string(name);
}

// Where the table really lies; a table that cannot be resolved (a dangling
// link) has its files in the current directory, as a missing one would.
std::string FolderOfTable() {
    const std::string table = platform::RealPathOf(areaPath.c_str());
    const size_t slash = table.rfind('/');
    if (table.empty() || slash == std::string::npos)
        return {};
    const std::string real = table.substr(0, slash + 1);
    std::string here = platform::RealPathOf(".");
    if (here != "/")
        here += "/";
    return real == here ? std::string() : real;
}

}  // namespace

bool BindAreaFile() {
    bool there = false;
    areaPath = Bind(AreaFileName, there);
    folder = FolderOfTable();
    markerPath = folder + MarkerFileName;
    freshPath = folder + FreshBackupFileName;
    scratchPath = folder + ScratchFileName;
    return there;
}

void BindScratchFile() {
    std::string found;
    bool there =
        platform::FindFileCaseBlindIn(folder.empty() ? "." : folder, ScratchFileName, found);
    scratchPath = folder + (there ? found : std::string(ScratchFileName));
}

const std::string& AreaFilePath() {
    return areaPath;
}

const std::string& ScratchFilePath() {
    return scratchPath;
}

const std::string& MarkerPath() {
    return markerPath;
}

const std::string& FreshBackupPath() {
    return freshPath;
}

}  // namespace tarv::editor
