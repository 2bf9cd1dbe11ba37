// Any bytes as a DOS path through the drive mapping: whatever is found or
// made lies inside the mapped drive, and the current directory is the saved
// one again afterwards, as the path check needs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/drives.h"

namespace {

namespace platform = tarv::platform;
namespace fs = std::filesystem;

// Drive C: and D: are folders of their own under a private root; the root's
// other entries must never change.
struct Drives {
    std::string Root;
    std::string C;
    std::string Home;
    Drives() {
        char pattern[] = "/tmp/tarv-fuzz-drives-XXXXXX";
        Root = ::mkdtemp(pattern);
        C = Root + "/c";
        fs::create_directories(C + "/BBS/Files");
        fs::create_directories(Root + "/d");
        fs::create_directories(Root + "/home");
        Home = Root + "/home";
        ::setenv("TARV_DRIVE_C", C.c_str(), 1);
        ::setenv("TARV_DRIVE_D", (Root + "/d").c_str(), 1);
    }
};

Drives& TheDrives() {
    static Drives drives;
    return drives;
}

bool Inside(const std::string& folder, const std::string& path) {
    std::string base = fs::weakly_canonical(folder).string();
    std::string real = fs::weakly_canonical(path).string();
    return real == base || real.compare(0, base.size() + 1, base + "/") == 0;
}

// Only c, d and home ever stand in the root.
void CheckRoot(const Drives& d) {
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(d.Root)) {
        std::string name = entry.path().filename().string();
        if (name != "c" && name != "d" && name != "home")
            std::abort();
        ++entries;
    }
    if (entries != 3 || !fs::is_empty(d.Home))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Drives& d = TheDrives();
    // The fuzzer reads its corpus relative to its own directory: work in the
    // drive's home only for the length of one input.
    fs::path own = fs::current_path();
    fs::current_path(d.Home);
    std::string_view path(reinterpret_cast<const char*>(data), size > 255 ? 255 : size);

    std::string host;
    if (platform::FindDirectory(path, host) == 0 && !Inside(d.C, host) &&
        !Inside(d.Root + "/d", host))
        std::abort();

    platform::SavedDirectory saved;
    if (!platform::SaveCurrentDirectory(saved))
        std::abort();
    platform::MakeDirectory(path);
    platform::ChangeDirectory(path);
    if (platform::RestoreCurrentDirectory(saved) != 0)
        std::abort();
    if (fs::current_path() != fs::path(d.Home))
        std::abort();
    CheckRoot(d);

    // Keep the drive small: what the input made is taken away again.
    static int runs = 0;
    if (++runs % 256 == 0) {
        for (const auto& entry : fs::directory_iterator(d.C)) {
            if (entry.path().filename() != "BBS")
                fs::remove_all(entry.path());
        }
        fs::remove_all(d.Root + "/d");
        fs::create_directories(d.Root + "/d");
    }
    fs::current_path(own);
    return 0;
}
