// job_shell PROGRAM [ARGUMENT ...]
//
// A job-control shell in miniature, for the end-to-end tests: started as
// the session leader of a pseudo-terminal, it runs PROGRAM as a job in a
// process group of its own with the terminal in the foreground, as an
// interactive shell does. When the job stops it takes the terminal back and
// prints "[job stopped: terminal cooked]" (or "raw", as the job left it);
// the next line typed continues the job in the foreground, as `fg` does,
// except a line "bg", which continues it in the background, as `bg` does,
// and prints "[job in background]"; a SIGUSR1 to the shell then brings it to
// the foreground, as `fg` would (no key is typed for it).
// When the job ends it prints "[job done N]" (N its exit code, or 128 +
// the signal) and ends with N.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t foregroundAsked = 0;

void OnForegroundAsked(int) {
    foregroundAsked = 1;
}

void Say(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: job_shell PROGRAM [ARGUMENT ...]\n", stderr);
        return 2;
    }
    // As shells do: the terminal can be handed over from the background.
    signal(SIGTTOU, SIG_IGN);
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTSTP, SIG_IGN);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, nullptr);
    signal(SIGUSR1, OnForegroundAsked);
    pid_t job = fork();
    if (job < 0)
        return 2;
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpgrp());
        signal(SIGUSR1, SIG_DFL);
        sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
        signal(SIGTTOU, SIG_DFL);
        signal(SIGTTIN, SIG_DFL);
        signal(SIGTSTP, SIG_DFL);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) != job)
            return 2;
        if (WIFSTOPPED(status)) {
            tcsetpgrp(STDIN_FILENO, getpgrp());
            struct termios modes {};
            tcgetattr(STDIN_FILENO, &modes);
            bool cooked = (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
            Say(cooked ? "\r\n[job stopped: terminal cooked]\r\n"
                       : "\r\n[job stopped: terminal raw]\r\n");
            char line[256];
            if (fgets(line, sizeof line, stdin) == nullptr)
                return 2;
            if (std::strncmp(line, "bg", 2) == 0) {
                foregroundAsked = 0;
                kill(-job, SIGCONT);
                Say("[job in background]\r\n");
                sigset_t wait;
                sigemptyset(&wait);
                while (!foregroundAsked)
                    sigsuspend(&wait);
            }
            tcsetpgrp(STDIN_FILENO, job);
            kill(-job, SIGCONT);
            continue;
        }
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        tcsetpgrp(STDIN_FILENO, getpgrp());
        std::printf("\r\n[job done %d]\r\n", code);
        return code;
    }
}
