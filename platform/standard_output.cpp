/*
 * Sends a whole byte string to standard output or standard error with direct write calls, both
 * through one loop that ends with FileOk or with the code of the first error that waiting or
 * retrying cannot clear.
 */
#include "platform/standard_output.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "platform/files.h"

namespace tarv::platform {

namespace {

// A full pipe opened non-blocking by the reader's side is waited on.
int WriteAllTo(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t put = ::write(fd, data, left);
        if (put > 0) {
            data += put;
            left -= static_cast<size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd wait = {fd, POLLOUT, 0};
            ::poll(&wait, 1, 100);
        } else {
            // A write that returns 0 sets no errno, so it gets a fixed code instead of a lookup.
            return put == 0 ? DiskWriteError : ResultFromErrno(errno);
        }
    }
    return FileOk;
}

}  // namespace

int WriteStandardOutput(std::string_view bytes) {
    return WriteAllTo(STDOUT_FILENO, bytes);
}

int WriteStandardError(std::string_view bytes) {
    return WriteAllTo(STDERR_FILENO, bytes);
}

}  // namespace tarv::platform
