// bench_echo_floor: the least a full-screen program can do for a key. It
// puts its terminal in raw mode, as tarv does, sleeps in ppoll on standard
// input with a timeout (a program with a clock must wake for it), reads
// what came and writes each byte back. bench_all measures it beside tarv
// through the same pseudo-terminal driver, as the floor for the time and the
// CPU a key costs. It ends on end of input or a hang-up.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

int main() {
    termios found{};
    bool raw = tcgetattr(STDIN_FILENO, &found) == 0;
    if (raw) {
        termios mode = found;
        cfmakeraw(&mode);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode);
    }
    char bytes[512];
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        timespec second{1, 0};
        int ready = ppoll(&input, 1, &second, nullptr);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (ready > 0 && (input.revents & POLLIN) == 0))
            break;
        if (ready == 0)
            continue;
        ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0)
            break;
        if (write(STDOUT_FILENO, bytes, static_cast<size_t>(got)) != got)
            break;
    }
    if (raw)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &found);
    return 0;
}
