/*
 * Replaces a file by writing a temp file beside it and renaming that over the target; it can also
 * move a bad file aside and clear leftover temps. write() takes its steps in a fixed order, asking
 * the fault hook before each one, and stops at the first failure with that step and its errno.
 * Nothing is kept between calls.
 */
#include "platform/engine/prefs/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rm {
namespace {

// Shared by openTemp() and removeStaleTemps(); the latter also counts on exactly six characters
// following it.
constexpr const char* kTempMark = ".tmp-";

std::string folderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

// A new temp file beside `path`, its name unique to this call.
int openTemp(const std::string& path, std::string& name) {
    // mkostemp overwrites the six X's in place, so name ends up as the real file name. The temp
    // sits in the target's folder because rename cannot cross file systems.
    name = path + kTempMark + "XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // The folder went away under us; make it again once.
        std::error_code ec;
        std::filesystem::create_directories(folderOf(path), ec);
        name = path + kTempMark + "XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
    }
    if (fd >= 0) ::fchmod(fd, 0644);  // mkostemp makes it 0600; keep the usual mode
    return fd;
}

} // namespace

const char* AtomicFile::stepName(Step s) {
    switch (s) {
    case Step::Open: return "open";
    case Step::Write: return "write";
    case Step::Sync: return "fsync";
    case Step::Close: return "close";
    case Step::Rename: return "rename";
    case Step::SyncFolder: return "folder fsync";
    }
    return "?";
}

bool AtomicFile::write(const std::string& path, std::string_view bytes, Failure& failure, const FaultHook& hook) {
    auto fault = [&](Step s) { return hook ? hook(s) : 0; };
    auto fail = [&](Step step, int e) {
        failure = {step, e};
        return false;
    };

    if (int e = fault(Step::Open)) return fail(Step::Open, e);
    std::string tmp;
    int fd = openTemp(path, tmp);
    if (fd < 0) return fail(Step::Open, errno);

    // Only for failures while fd is still open. The errno is passed by value, so close and unlink
    // cannot change what is reported.
    auto abandon = [&](Step step, int e) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(step, e);
    };

    const char* p = bytes.data();
    size_t left = bytes.size();
    // Imitates a disk filling up: of 10 bytes, 5 are written before the step fails and the temp is
    // removed.
    if (int e = fault(Step::Write)) {
        left /= 2;
        while (left > 0) {
            ssize_t w = ::write(fd, p, left);
            if (w <= 0) break;
            p += w;
            left -= size_t(w);
        }
        return abandon(Step::Write, e);
    }
    while (left > 0) {
        // A write may take fewer bytes than asked, so p and left advance by w and the loop carries
        // on; a signal merely retries.
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return abandon(Step::Write, errno);
        }
        if (w == 0) return abandon(Step::Write, ENOSPC);
        p += w;
        left -= size_t(w);
    }

    if (int e = fault(Step::Sync)) return abandon(Step::Sync, e);
    // Must come before the rename, or a power cut could leave the new name pointing at data that
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon(Step::Sync, errno);

    if (int e = fault(Step::Close)) return abandon(Step::Close, e);
    // abandon() is not used here because it would close fd a second time, and that number may
    // already belong to another open file.
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail(Step::Close, e);
    }

    int e = fault(Step::Rename);
    if (e == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) e = errno;
    if (e != 0) {
        ::unlink(tmp.c_str());
        return fail(Step::Rename, e);
    }

    // Without this the rename itself may not survive a power cut.
    if (int f = fault(Step::SyncFolder)) return fail(Step::SyncFolder, f);
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail(Step::SyncFolder, errno);
    int rc = ::fsync(dfd);
    // Saved at once, since close may overwrite errno.
    int syncErr = errno;
    ::close(dfd);
    if (rc != 0) return fail(Step::SyncFolder, syncErr);
    return true;
}

std::string AtomicFile::asideName(const std::string& path) {
    std::string base = fmt::format("{}.corrupt-{}", path, static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int i = 1; std::filesystem::exists(std::filesystem::symlink_status(name, ec)) && i < 1000; ++i)
        name = fmt::format("{}-{}", base, i);
    return name;
}

std::string AtomicFile::setAside(const std::string& path, int& error) {
    std::string aside = asideName(path);
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    error = errno;
    return {};
}

int AtomicFile::removeStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(path).filename().string() + kTempMark;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For a.json the prefix is "a.json.tmp-", 11 characters, so only names of exactly 17
        // characters with that start are removed.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code rm;
            if (fs::remove(it->path(), rm)) ++removed;
        }
    }
    return removed;
}

} // namespace rm
