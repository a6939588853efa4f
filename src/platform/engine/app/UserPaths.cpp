/*
 * Works out the three folders first and creates them in a separate step, which has to succeed
 * before files can be written there.
 */
#include "platform/engine/app/UserPaths.h"
#include "platform/engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace rm {
namespace {
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // XDG says relative paths are to be ignored.
    return (v && v[0] == '/') ? std::string(v) : fallback;
}
} // namespace

UserPaths UserPaths::resolve(const std::string& userDir) {
    if (!userDir.empty()) {
        // Made absolute at once, so a later change of working directory cannot move the folders.
        std::string d = std::filesystem::absolute(userDir).lexically_normal().string();
        return {d, d, d};
    }
    const char* h = std::getenv("HOME");
    // With HOME unset or empty and no XDG_DATA_HOME, the data folder becomes
    // /tmp/.local/share/redmesa.
    std::string home = (h && h[0]) ? h : "/tmp";
    return {envOr("XDG_DATA_HOME", home + "/.local/share") + "/redmesa",
            envOr("XDG_CONFIG_HOME", home + "/.config") + "/redmesa",
            envOr("XDG_STATE_HOME", home + "/.local/state") + "/redmesa"};
}

bool UserPaths::ensure() const {
    bool ok = true;
    // One failure does not end the loop: the remaining folders are still tried.
    for (const std::string& d : {dataDir, configDir, stateDir}) {
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        if (ec) {
            Log::errorf("cannot create folder {}: {}", d, ec.message());
            ok = false;
        }
    }
    return ok;
}

} // namespace rm
