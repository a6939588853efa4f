#pragma once
// Puts a recording launcher in place of xdg-open while alive.

#include "platform/engine/web/LinkOpener.h"

#include <string>
#include <vector>

namespace rm::test {

class FakeLauncher {
public:
    FakeLauncher() {
        LinkOpener::setLauncher([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return succeed;
        });
    }
    ~FakeLauncher() { LinkOpener::setLauncher({}); }
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    std::vector<std::vector<std::string>> calls;
    bool succeed = true;
};

} // namespace rm::test
