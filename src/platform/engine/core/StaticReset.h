#pragma once
// Process-wide statics of game components (instance handles, level flags)
// register a reset here, so a test or a fresh engine starts clean.
//
//   static const bool reg = rm::registerStaticReset([] { UIController::instence = nullptr; });

#include <functional>

namespace rm {

bool registerStaticReset(std::function<void()> reset);
void resetStatics();

} // namespace rm
