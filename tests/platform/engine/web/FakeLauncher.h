#pragma once
// Installs a recording launcher in place of xdg-open in the engine's opener.

#include "platform/engine/core/Engine.h"
#include "platform/engine/web/LinkOpener.h"

#include <string>
#include <vector>

namespace rm::test {

class FakeLauncher {
public:
    FakeLauncher() {
        opener.launcher.install([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return succeed;
        });
    }
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    Engine engine;
    LinkOpener& opener = LinkOpener::of(engine);
    std::vector<std::vector<std::string>> calls;
    bool succeed = true;
};

} // namespace rm::test
