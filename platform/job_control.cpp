#include "platform/job_control.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace tarv::platform {

namespace {

// The most ancestors looked at: a pipeline or script nests only a few.
constexpr int MostHops = 64;

// The parent of process pid, from /proc; 0 when it cannot be read.
pid_t ParentOf(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr)
        return 0;
    char line[512];
    size_t got = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[got] = '\0';
    // The name in brackets may hold blanks and brackets: the fields go on
    // after the last ')'.
    const char* end = std::strrchr(line, ')');
    char state = 0;
    int parent = 0;
    if (end == nullptr || std::sscanf(end + 1, " %c %d", &state, &parent) != 2)
        return 0;
    return parent;
}

// A process group is orphaned when no member has a parent in another group
// of the same session: a job-control shell is such a parent. Our own line
// of ancestors inside the group is followed up to the first one outside it.
bool GroupHasAShell() {
    pid_t group = getpgrp();
    pid_t session = getsid(0);
    if (group == session || tcgetpgrp(STDIN_FILENO) != group)
        return false;
    pid_t pid = getppid();
    for (int hops = 0; hops < MostHops && pid > 0; ++hops) {
        pid_t theirs = getpgid(pid);
        if (theirs < 0)
            return false;
        if (theirs != group)
            return getsid(pid) == session;
        pid = ParentOf(pid);
    }
    return false;
}

}  // namespace

// The whole group stops, as the terminal's own stop key would stop it, so
// that a pipeline or a script around the program stops with it.
bool SuspendJob() {
    if (!GroupHasAShell())
        return false;
    return kill(0, SIGTSTP) == 0;
}

}  // namespace tarv::platform
