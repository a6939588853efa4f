#pragma once
// One writer per user folder: an advisory lock on `redmesa.lock` in the
// folder, held for the whole run. A second copy of the game on the same
// folder finds it taken; the kernel lets go of it when the holder ends, even
// when killed, so a crash never leaves the folder locked.

#include <string>

namespace rm {

class UserDirLock {
public:
    enum class Result { Locked, Busy, Failed };

    UserDirLock() = default;
    ~UserDirLock();
    UserDirLock(const UserDirLock&) = delete;
    UserDirLock& operator=(const UserDirLock&) = delete;

    // Busy when another process holds the folder; Failed (with `error`) when
    // the lock file cannot be made at all.
    Result acquire(const std::string& folder, std::string& error);
    void release();
    bool held() const { return m_fd >= 0; }

    static std::string lockFile(const std::string& folder) { return folder + "/redmesa.lock"; }

private:
    int m_fd = -1;
};

} // namespace rm
