#include "editor/area_names.h"

#include "platform/file_lookup.h"

namespace tarv::editor {

namespace {

std::string areaPath = AreaFileName;
std::string scratchPath = ScratchFileName;

// The name of an existing case-blind match, else the name as it is.
std::string Bind(const char* name) {
    std::string found;
    return platform::FindFileCaseBlind(name, found) ? found : std::string(name);
}

}  // namespace

void BindAreaFile() {
    areaPath = Bind(AreaFileName);
}

void BindScratchFile() {
    scratchPath = Bind(ScratchFileName);
}

const std::string& AreaFilePath() {
    return areaPath;
}

const std::string& ScratchFilePath() {
    return scratchPath;
}

}  // namespace tarv::editor
