/*
 * Collects reset callbacks in a function-local list, made on first use, so static initialisers in
 * any file can register safely.
 */
#include "platform/engine/core/StaticReset.h"

#include <vector>

namespace rm {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

bool registerStaticReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void resetStatics() {
    for (auto& r : resets()) r();
}

} // namespace rm
