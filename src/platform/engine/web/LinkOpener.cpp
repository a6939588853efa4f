/*
 * Hands a web address to the desktop's opener as a separate argument, with no shell to interpret
 * it, once the address passes the browsable check.
 */
#include "platform/engine/web/LinkOpener.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/web/WebUrl.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace rm {

bool LinkOpener::openLink(std::string_view url) {
    if (!WebUrl::isBrowsable(url)) {
        Log::warningf("link refused, not an http or https address: {}", WebUrl::redact(url));
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    Log::infof("opening {}", WebUrl::redact(url));
    const bool ok = launcher(argv);
    if (!ok) Log::warningf("could not open {}", WebUrl::redact(url));
    return ok;
}

bool LinkOpener::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow from argv, which outlives the call; posix_spawnp needs the list to end
    // in a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. Success means the program started,
    // not that it opened the link.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::warningf("could not start {}: {}", argv[0], std::strerror(rc));
        return false;
    }
    // xdg-open returns quickly; reap it so no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated on EINTR.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace rm
