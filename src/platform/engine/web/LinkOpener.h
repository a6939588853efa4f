#pragma once
// Opening a page in the player's browser.
//
// Only http and https addresses are opened; anything else (file:, a bare
// path, a command line) is refused with a log line. The address goes to
// the launcher as the argument list ("xdg-open", url), started without a
// shell, so nothing in it is ever read as a command.
//
// The engine owns one opener. Its launcher is a rule the app installs
// (`spawn`); until then it is the null version, which opens nothing and
// says so once, so no test ever starts a real browser. Tests install a
// recording launcher of their own.

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Rule.h"

#include <string>
#include <string_view>
#include <vector>

namespace rm {

class LinkOpener {
public:
    static LinkOpener& of(Engine& engine) { return engine.owned<LinkOpener>(); }

    // Gets the full argument list ("xdg-open", url); true when it started.
    Rule<bool(const std::vector<std::string>& argv)> launcher{"web.linkLauncher"};

    // False when the address was refused or could not be handed over.
    bool openLink(std::string_view url);

    // The real launcher: posix_spawnp, no shell; the child is reaped in the background.
    static bool spawn(const std::vector<std::string>& argv);
};

} // namespace rm
