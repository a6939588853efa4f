#pragma once
// Opening a page in the player's browser.
//
// Only http and https addresses are opened; anything else (file:, a bare
// path, a command line) is refused with a log line. The address goes to
// `xdg-open` as one argument of its own, started without a shell, so
// nothing in it is ever read as a command. Tests put in a launcher of their
// own so no real browser opens.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class LinkOpener {
public:
    // Gets the full argument list ("xdg-open", url); true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // False when the address was refused or could not be handed over.
    static bool openLink(std::string_view url);

    // An empty launcher restores the real one.
    static void setLauncher(Launcher launcher);
    // The real launcher: posix_spawnp, no shell; the child is reaped in the background.
    static bool spawn(const std::vector<std::string>& argv);
};

} // namespace rm
