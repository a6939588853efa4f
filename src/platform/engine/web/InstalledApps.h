#pragma once
// Whether another application is installed: on the desktop, an application
// is installed when its desktop entry `<package>.desktop` lies in the
// `applications/` folder of one of the XDG data folders ($XDG_DATA_HOME,
// default ~/.local/share, then each of $XDG_DATA_DIRS, default
// /usr/local/share:/usr/share). A name that could leave that folder ('/',
// "..") or is empty is never installed.

#include <string>
#include <string_view>
#include <vector>

namespace rm {

class InstalledApps {
public:
    static bool isInstalled(std::string_view package);
    // The data folders searched, in order (relative entries are skipped, as XDG says).
    static std::vector<std::string> dataDirs();
    static bool isValidPackageName(std::string_view package);
};

} // namespace rm
