/*
 * Reads a whole regular file into a string without letting it pass a byte limit, and turns the
 * result code into words. One descriptor is opened, checked with fstat and read to the end, and
 * every return after the open closes it. Results are 0, a positive errno value or a negative code
 * of the class.
 */
#include "platform/engine/core/BoundedFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rm {

int BoundedFile::read(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    // Non-blocking so that opening a FIFO returns at once; we refuse it below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may set errno itself.
        int err = errno;
        ::close(fd);
        return err;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotRegular;
    }
    if (st.st_size < 0 || size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return kTooLarge;
    }
    out.reserve(size_t(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.clear();
            return err;
        }
        // End of file ends the loop, not st_size, so a file that shrank since fstat still reads as
        // success.
        if (r == 0) break;
        // The file may grow while we read it.
        if (out.size() + size_t(r) > maxBytes) {
            ::close(fd);
            out.clear();
            return kTooLarge;
        }
        out.append(buf, size_t(r));
    }
    ::close(fd);
    return 0;
}

std::string BoundedFile::describe(int result, size_t maxBytes) {
    switch (result) {
    case 0: return "read";
    case kNotRegular: return "not a regular file";
    case kTooLarge: return fmt::format("larger than {} bytes", maxBytes);
    default: return std::strerror(result);
    }
}

} // namespace rm
