// Blocking waits with a deadline: the blocking lock call is cut short by a
// repeating interval timer, whose signal is let in only for the wait.
#include "platform/release_wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/result_codes.h"

namespace tarv::platform {

namespace {

Refusal noted;
// The descriptor of a granted turn, until an open takes it.
int turnFd = -1;

struct flock Range(short type, int64_t start, int64_t length) {
    struct flock f {};
    f.l_type = type;
    f.l_whence = SEEK_SET;
    f.l_start = static_cast<off_t>(start);
    f.l_len = static_cast<off_t>(length);
    return f;
}

void OnAlarm(int) {}

// The timer fires every ms, not once: a tick that comes before the blocking
// call has begun would otherwise leave it blocked for good.
class Deadline {
  public:
    explicit Deadline(int ms) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnAlarm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &before_);
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        sigprocmask(SIG_UNBLOCK, &alarm, &mask_);
        itimerval every{};
        every.it_value.tv_sec = ms / 1000;
        every.it_value.tv_usec = (ms % 1000) * 1000;
        every.it_interval = every.it_value;
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~Deadline() {
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigprocmask(SIG_SETMASK, &mask_, nullptr);
        sigaction(SIGALRM, &before_, nullptr);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

  private:
    struct sigaction before_;
    sigset_t mask_;
};

// Whether what the refusal waits on can be had without waiting: then
// blocking on it would not wait for the holder at all.
bool FreeNow(const Refusal& r) {
    if (r.Kind == HoldKind::Bytes) {
        struct flock f = Range(r.Type, r.Offset, r.Length);
        return fcntl(r.Fd, F_OFD_SETLK, &f) == 0;
    }
    return flock(r.Fd, (r.Type == F_WRLCK ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

// One blocking call under the deadline: 0 granted, 1 ran out, 2 free at
// once (what kept the try out is not what was waited on), -1 cannot wait
// this way.
int BlockOn(const Refusal& r, int ms) {
    if (FreeNow(r))
        return r.KeepGranted ? 0 : 2;
    int result;
    int err;
    {
        Deadline deadline(ms);
        if (r.Kind == HoldKind::Bytes) {
            struct flock f = Range(r.Type, r.Offset, r.Length);
            result = fcntl(r.Fd, F_OFD_SETLKW, &f);
        } else {
            result = flock(r.Fd, r.Type == F_WRLCK ? LOCK_EX : LOCK_SH);
        }
        err = errno;
    }
    if (result == 0)
        return 0;
    return err == EINTR ? 1 : -1;
}

// What was granted only to learn of the release is let go at once.
void LetGo(const Refusal& r) {
    if (r.KeepGranted)
        return;
    if (r.Kind == HoldKind::Bytes) {
        struct flock f = Range(F_UNLCK, r.Offset, r.Length);
        fcntl(r.Fd, F_OFD_SETLK, &f);
    } else {
        flock(r.Fd, LOCK_UN);
    }
}

}  // namespace

void NoteRefusal(const Refusal& refusal) {
    if (noted.OwnsFd && noted.Fd >= 0 && noted.Fd != refusal.Fd)
        ::close(noted.Fd);
    noted = refusal;
}

bool RefusalUses(int fd) {
    return noted.Kind != HoldKind::None && noted.Fd == fd && fd >= 0;
}

int WaitForRelease(int ms) {
    // A turn the last try did not take must not keep the others waiting
    // while this one waits again.
    GiveUpTurn();
    if (noted.Kind == HoldKind::None || noted.Fd < 0 || ms <= 0)
        return ms <= 0 ? LockViolation : FileNotFound;
    int blocked = BlockOn(noted, ms);
    if (blocked == 1)
        return LockViolation;
    if (blocked == 0 && noted.KeepTurn && noted.OwnsFd) {
        turnFd = noted.Fd;
        noted = Refusal{};
        return FileOk;
    }
    if (blocked == 0 || blocked == 2)
        LetGo(noted);
    ForgetRefusal();
    return blocked == 0 ? FileOk : FileNotFound;
}

int TakeTurn(uint64_t device, uint64_t inode, bool writable) {
    if (turnFd < 0)
        return -1;
    struct stat st;
    const int access = fcntl(turnFd, F_GETFL) & O_ACCMODE;
    if (::fstat(turnFd, &st) != 0 || static_cast<uint64_t>(st.st_dev) != device ||
        static_cast<uint64_t>(st.st_ino) != inode || (access == O_RDWR) != writable) {
        GiveUpTurn();
        return -1;
    }
    const int fd = turnFd;
    turnFd = -1;
    return fd;
}

bool TurnWaiting() {
    return turnFd >= 0;
}

void GiveUpTurn() {
    if (turnFd >= 0)
        ::close(turnFd);
    turnFd = -1;
}

void ForgetRefusal() {
    NoteRefusal(Refusal{});
}

}  // namespace tarv::platform
