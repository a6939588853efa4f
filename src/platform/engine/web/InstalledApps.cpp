/*
 * Decides whether an application is installed by looking for its desktop entry: isInstalled()
 * refuses unsuitable names, then tries the folders from dataDirs() in order, the user's before the
 * shared ones, until one matches.
 */
#include "platform/engine/web/InstalledApps.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rm {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::vector<std::string> InstalledApps::dataDirs() {
    std::vector<std::string> dirs;
    std::string home = env("XDG_DATA_HOME");
    if (home.empty() && !env("HOME").empty()) home = env("HOME") + "/.local/share";
    if (!home.empty() && home.front() == '/') dirs.push_back(home);

    std::string list = env("XDG_DATA_DIRS");
    if (list.empty()) list = "/usr/local/share:/usr/share";
    size_t start = 0;
    // With "/a:/b", start goes 0, 3, 6 and the loop ends past the length of 5. Empty pieces fail
    // the test for a leading '/' and are skipped.
    while (start <= list.size()) {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos) colon = list.size();
        std::string d = list.substr(start, colon - start);
        if (!d.empty() && d.front() == '/') dirs.push_back(std::move(d));
        start = colon + 1;
    }
    return dirs;
}

bool InstalledApps::isValidPackageName(std::string_view package) {
    if (package.empty() || package.find('/') != std::string_view::npos || package.find("..") != std::string_view::npos)
        return false;
    for (unsigned char c : package)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool InstalledApps::isInstalled(std::string_view package) {
    if (!isValidPackageName(package)) return false;
    const std::string file = std::string(package) + ".desktop";
    for (const std::string& dir : dataDirs()) {
        std::error_code ec;
        // The error_code overload makes a missing or unreadable folder count as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(std::filesystem::path(dir) / "applications" / file, ec)) return true;
    }
    return false;
}

} // namespace rm
