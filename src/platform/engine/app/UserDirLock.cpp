#include "platform/engine/app/UserDirLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rm {

UserDirLock::~UserDirLock() { release(); }

UserDirLock::Result UserDirLock::acquire(const std::string& folder, std::string& error) {
    release();
    const std::string path = lockFile(folder);
    // O_NOFOLLOW: the lock file is ours; a symlink planted there is not.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        error = path + ": " + std::strerror(err);
        return Result::Failed;
    }
    m_fd = fd;
    return Result::Locked;
}

void UserDirLock::release() {
    if (m_fd < 0) return;
    ::close(m_fd);  // closing the last descriptor drops the lock
    m_fd = -1;
}

} // namespace rm
