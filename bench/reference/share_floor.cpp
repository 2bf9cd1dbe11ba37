// share_floor [--time FILE] ACTION ...: the least a program can do for each of tarv's
// actions on TARVREA.DAT (in the working folder) under the same sharing
// rules, in one open: the open's share mode made visible by the claims of
// the README's sharing section (shared open-file-description locks from
// 0x100000100, the emulators' byte at 0x100000000, one lock query over
// them), the probe for a flock holder, the look for a rebuild marker, and
// record locks around each record's read and write. The benchmark runs it
// beside tarv on the same simulated slow share, as the floor of its calls
// and of its time.
//
//   read N             area N read, as the browse screen shows it (start-up, +)
//   update N LEVEL     area N gets the security level, compared before it is written
//   bulk N M LEVEL     areas N to M get the level, each written only when it changes
//   list               the whole table read under a shared lock (/list, /check)
//   purge N            area N removed: backup copy, marker, the new table in one write
//   insert N           a new area before N, the same way
//   writer N LEVEL     open, blocking record lock, read, compare, write, close:
//                      the plain writer that tarv's writers are set against
//
// --time FILE writes the microseconds the action took, from its first call
// to its last, into FILE (without the program's own start and end, for
// setting against an action of a tarv already running).
//
// Exit codes: 0 done, 1 no table, 2 usage, 103 the table stayed held for
// 10 s, 33 the record stayed locked for 10 s, 9 the area is not there.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr off_t RecordSize = 256;
constexpr off_t EmulatorByte = 0x100000000LL;
constexpr off_t ClaimBase = 0x100000100LL;
constexpr int ClaimRead = 0, ClaimWrite = 1, ClaimDenyRead = 2, ClaimDenyWrite = 3, ClaimCompat = 4,
              ClaimOther = 5;
constexpr double GiveUpSeconds = 10;
const char* const Table = "TARVREA.DAT";
const char* const Backup = "TARVREA.$$$";
const char* const Marker = "TARVREA.$$J";

double Now() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A short random pause between two tries at a held table.
void Backoff() {
    struct timespec pause = {0, (1 + std::rand() % 4) * 1000000L};
    nanosleep(&pause, nullptr);
}

int Lock(int fd, int cmd, short type, off_t start, off_t length) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return fcntl(fd, cmd, &lock);
}

// Whether another open holds claim byte `at` (a write-lock query).
bool Held(int fd, off_t at) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// One open of the table with its share mode: reading denying nobody, or
// reading and writing denying everybody. -1 while another program's hold
// clashes.
int TryShareOpen(bool write) {
    int marker = open(Marker, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (marker >= 0) {
        bool rebuilding = Held(marker, 0);
        close(marker);
        if (rebuilding)
            return -1;
    }
    int fd = open(Table, (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -2;
    bool claimed;
    if (write) {
        claimed = Lock(fd, F_OFD_SETLK, F_RDLCK, ClaimBase + ClaimWrite, 3) == 0 &&
                  Lock(fd, F_OFD_SETLK, F_RDLCK, ClaimBase + ClaimOther, 1) == 0 &&
                  Lock(fd, F_OFD_SETLK, F_WRLCK, EmulatorByte, 1) == 0;
    } else {
        claimed = Lock(fd, F_OFD_SETLK, F_RDLCK, ClaimBase + ClaimRead, 1) == 0 &&
                  Lock(fd, F_OFD_SETLK, F_RDLCK, ClaimBase + ClaimOther, 1) == 0;
    }
    // One query over the emulators' byte and every claim; the exact bytes
    // are asked about only when someone holds something there.
    struct flock any = {};
    any.l_type = F_WRLCK;
    any.l_whence = SEEK_SET;
    any.l_start = EmulatorByte;
    any.l_len = ClaimBase + 6 - EmulatorByte;
    bool clash = !claimed || fcntl(fd, F_OFD_GETLK, &any) != 0;
    if (!clash && any.l_type != F_UNLCK) {
        if (write) {
            clash = Held(fd, ClaimBase + ClaimRead) || Held(fd, ClaimBase + ClaimWrite) ||
                    Held(fd, ClaimBase + ClaimDenyRead) || Held(fd, ClaimBase + ClaimDenyWrite) ||
                    Held(fd, ClaimBase + ClaimCompat) || Held(fd, EmulatorByte);
        } else {
            struct flock emulator = {};
            emulator.l_type = F_RDLCK;
            emulator.l_whence = SEEK_SET;
            emulator.l_start = EmulatorByte;
            emulator.l_len = 1;
            clash = Held(fd, ClaimBase + ClaimDenyRead) || Held(fd, ClaimBase + ClaimCompat) ||
                    (fcntl(fd, F_OFD_GETLK, &emulator) == 0 && emulator.l_type != F_UNLCK);
        }
    }
    if (!clash) {
        clash = flock(fd, (write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0;
        if (!clash)
            flock(fd, LOCK_UN);
    }
    if (clash) {
        close(fd);
        return -1;
    }
    return fd;
}

// The open, retried while held for up to 10 s; ends the program when the
// table is missing or stays held.
int ShareOpen(bool write) {
    double giveUp = Now() + GiveUpSeconds;
    for (;;) {
        int fd = TryShareOpen(write);
        if (fd >= 0)
            return fd;
        if (fd == -2)
            std::exit(1);
        if (Now() > giveUp)
            std::exit(103);
        Backoff();
    }
}

// A record lock taken with a deadline: the blocking lock, woken by an alarm.
void OnAlarm(int) {}

void LockRecords(int fd, short type, off_t first, off_t count, bool blocking) {
    if (blocking) {
        struct sigaction action = {};
        action.sa_handler = OnAlarm;
        sigaction(SIGALRM, &action, nullptr);
        alarm(static_cast<unsigned>(GiveUpSeconds));
        int got = Lock(fd, F_OFD_SETLKW, type, first * RecordSize, count * RecordSize);
        alarm(0);
        if (got != 0)
            std::exit(33);
        return;
    }
    double giveUp = Now() + GiveUpSeconds;
    while (Lock(fd, F_OFD_SETLK, type, first * RecordSize, count * RecordSize) != 0) {
        if (Now() > giveUp)
            std::exit(33);
        Backoff();
    }
}

off_t Records(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0)
        std::exit(1);
    return info.st_size / RecordSize;
}

bool ReadAll(int fd, std::string& bytes, off_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got =
            pread(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes, off_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put =
            pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

std::string LevelBytes(long level) {
    return {static_cast<char>(level & 0xFF), static_cast<char>((level >> 8) & 0xFF)};
}

int ReadArea(long area) {
    int fd = ShareOpen(false);
    if (area < 1 || area > Records(fd))
        return 9;
    LockRecords(fd, F_RDLCK, area - 1, 1, false);
    std::string record(RecordSize, '\0');
    bool ok = ReadAll(fd, record, (area - 1) * RecordSize);
    close(fd);
    return ok ? 0 : 100;
}

int Update(long first, long last, long level) {
    int fd = ShareOpen(true);
    if (first < 1 || last < first || last > Records(fd))
        return 9;
    off_t count = last - first + 1;
    LockRecords(fd, F_WRLCK, first - 1, count, false);
    std::string records(static_cast<size_t>(count * RecordSize), '\0');
    if (!ReadAll(fd, records, (first - 1) * RecordSize))
        return 100;
    std::string wanted = LevelBytes(level);
    for (off_t i = 0; i < count; ++i) {
        std::string record = records.substr(static_cast<size_t>(i * RecordSize), RecordSize);
        if (record.compare(0, 2, wanted) == 0)
            continue;
        record.replace(0, 2, wanted);
        if (!WriteAll(fd, record, (first - 1 + i) * RecordSize))
            return 101;
    }
    close(fd);
    return 0;
}

int List() {
    int fd = ShareOpen(false);
    off_t records = Records(fd);
    LockRecords(fd, F_RDLCK, 0, records, false);
    std::string table(static_cast<size_t>(records * RecordSize), '\0');
    bool ok = ReadAll(fd, table, 0);
    close(fd);
    std::printf("%s: %lld areas\n", Table, static_cast<long long>(records));
    return ok ? 0 : 100;
}

// A file of the folder written whole and flushed.
bool WriteFile(const char* name, const std::string& bytes) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes, 0) && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

// Insert or purge: under one deny-all open, the table read whole, the
// backup written, the marker made and locked, the new table written in one
// write and cut to its length, flushed, the marker removed.
int Rebuild(long area, bool insert) {
    int fd = ShareOpen(true);
    off_t records = Records(fd);
    if (area < 1 || area > records)
        return 9;
    std::string table(static_cast<size_t>(records * RecordSize), '\0');
    if (!ReadAll(fd, table, 0) || !WriteFile(Backup, table))
        return 100;
    int marker = open(Marker, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (marker < 0 || Lock(marker, F_OFD_SETLK, F_WRLCK, 0, 0) != 0)
        return 100;
    size_t at = static_cast<size_t>((area - 1) * RecordSize);
    if (insert)
        table.insert(at, table.substr(at == 0 ? 0 : at - RecordSize, RecordSize));
    else
        table.erase(at, RecordSize);
    bool ok = WriteAll(fd, table, 0) && ftruncate(fd, static_cast<off_t>(table.size())) == 0 &&
              fsync(fd) == 0;
    unlink(Marker);
    close(marker);
    close(fd);
    return ok ? 0 : 101;
}

// The plain writer: no share mode, a blocking lock on the record alone.
int Writer(long area, long level) {
    int fd = open(Table, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 1;
    LockRecords(fd, F_WRLCK, area - 1, 1, true);
    std::string record(RecordSize, '\0');
    if (!ReadAll(fd, record, (area - 1) * RecordSize))
        return 100;
    std::string wanted = LevelBytes(level);
    bool ok = record.compare(0, 2, wanted) == 0 || WriteAll(fd, wanted, (area - 1) * RecordSize);
    close(fd);
    return ok ? 0 : 101;
}

long Number(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "share_floor: not a number: %s\n", text);
        std::exit(2);
    }
    return value;
}

int Run(const std::vector<std::string>& args) {
    size_t n = args.size();
    auto number = [&](size_t i) { return Number(args[i].c_str()); };
    if (n == 2 && args[0] == "read")
        return ReadArea(number(1));
    if (n == 3 && args[0] == "update")
        return Update(number(1), number(1), number(2));
    if (n == 4 && args[0] == "bulk")
        return Update(number(1), number(2), number(3));
    if (n == 1 && args[0] == "list")
        return List();
    if (n == 2 && (args[0] == "purge" || args[0] == "insert"))
        return Rebuild(number(1), args[0] == "insert");
    if (n == 3 && args[0] == "writer")
        return Writer(number(1), number(2));
    std::fprintf(stderr,
                 "usage: share_floor [--time FILE] read N | update N LEVEL | bulk N M LEVEL |"
                 " list | purge N | insert N | writer N LEVEL\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::srand(static_cast<unsigned>(getpid()));
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string timeFile;
    if (args.size() >= 2 && args[0] == "--time") {
        timeFile = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    double start = Now();
    int code = Run(args);
    if (!timeFile.empty()) {
        FILE* out = std::fopen(timeFile.c_str(), "w");
        if (out != nullptr) {
            std::fprintf(out, "%.1f\n", (Now() - start) * 1e6);
            std::fclose(out);
        }
    }
    return code;
}
