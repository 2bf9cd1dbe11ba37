// Text files line by line, from regular files and pipes only, never waiting
// for ever.
#include "platform/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace tarv::platform {

namespace {

constexpr int EndOfFileMark = 26;
constexpr int NoMore = -1;

// Regular files hold lines; a pipe may. Anything else (a directory, a
// terminal, a device without end) is refused.
bool Readable(const struct stat& st) {
    return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode);
}

// Refills the buffer; at the end (or once a pipe's writer has stayed silent
// for file.PipeWaitMs) the file counts as ended.
int Fill(TextFile& file) {
    file.Next = 0;
    file.Filled = 0;
    for (;;) {
        ssize_t got = ::read(file.Fd, file.Buffer, sizeof file.Buffer);
        if (got > 0) {
            file.Filled = static_cast<size_t>(got);
            return FileOk;
        }
        if (got == 0) {
            file.Ended = true;
            return FileOk;
        }
        if (errno == EINTR)
            continue;
        if (file.Pipe && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd wait = {file.Fd, POLLIN, 0};
            int ready = ::poll(&wait, 1, file.PipeWaitMs);
            if (ready == 0) {
                file.Ended = true;
                return FileOk;
            }
            continue;
        }
        return ResultFromErrno(errno);
    }
}

// ch := the next character without taking it, NoMore at the end.
int Peek(TextFile& file, int& ch) {
    ch = NoMore;
    if (file.Fd < 0)
        return FileNotOpen;
    if (file.Next >= file.Filled) {
        if (file.Ended)
            return FileOk;
        int result = Fill(file);
        if (result != FileOk || file.Filled == 0)
            return result;
    }
    ch = static_cast<unsigned char>(file.Buffer[file.Next]);
    return FileOk;
}

void Take(TextFile& file) {
    ++file.Next;
}

// Finishes the line read last: the rest of a cut line, and the line feed
// of a carriage return and line feed pair.
int Settle(TextFile& file) {
    int ch;
    int result;
    while (file.SkipRest) {
        if ((result = Peek(file, ch)) != FileOk)
            return result;
        if (ch == NoMore || ch == EndOfFileMark) {
            file.SkipRest = false;
        } else {
            Take(file);
            if (ch == '\n' || ch == '\r') {
                file.SkipRest = false;
                file.AfterReturn = ch == '\r';
            }
        }
    }
    if (file.AfterReturn) {
        if ((result = Peek(file, ch)) != FileOk)
            return result;
        if (ch == '\n')
            Take(file);
        file.AfterReturn = false;
    }
    return FileOk;
}

}  // namespace

// The type is looked at before the open, so that opening has no effect on a
// device, and again after it, in case the name changed meanwhile. The open
// does not wait for a pipe's writer.
int OpenTextFile(const char* name, TextFile& file, int pipeWaitMs) {
    file.Fd = -1;
    file.Pipe = false;
    file.PipeWaitMs = pipeWaitMs;
    file.Ended = false;
    file.SkipRest = false;
    file.AfterReturn = false;
    file.Next = 0;
    file.Filled = 0;
    struct stat st;
    if (::stat(name, &st) != 0)
        return ResultFromErrno(errno);
    if (!Readable(st))
        return AccessDenied;
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return ResultFromErrno(errno);
    if (::fstat(fd, &st) != 0 || !Readable(st)) {
        ::close(fd);
        return AccessDenied;
    }
    file.Fd = fd;
    file.Pipe = S_ISFIFO(st.st_mode);
    return FileOk;
}

int TextFileAtEnd(TextFile& file, bool& atEnd) {
    atEnd = true;
    int result = Settle(file);
    int ch = NoMore;
    if (result == FileOk)
        result = Peek(file, ch);
    atEnd = ch == NoMore || ch == EndOfFileMark;
    return result;
}

int ReadTextLine(TextFile& file, std::string& line, size_t keep) {
    line.clear();
    int result = Settle(file);
    while (result == FileOk) {
        int ch;
        if ((result = Peek(file, ch)) != FileOk || ch == NoMore || ch == EndOfFileMark)
            break;
        if (ch == '\n' || ch == '\r') {
            Take(file);
            file.AfterReturn = ch == '\r';
            break;
        }
        if (line.size() >= keep) {
            file.SkipRest = true;
            break;
        }
        Take(file);
        line += static_cast<char>(ch);
    }
    return result;
}

int CloseTextFile(TextFile& file) {
    if (file.Fd < 0)
        return FileNotOpen;
    int result = ::close(file.Fd) == 0 ? FileOk : ResultFromErrno(errno);
    file.Fd = -1;
    return result;
}

}  // namespace tarv::platform
