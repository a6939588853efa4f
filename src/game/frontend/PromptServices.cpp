#include "game/frontend/PromptServices.h"

#include "platform/engine/core/StaticReset.h"

std::function<bool()> PromptServices::adManagerExists;
std::function<void(const std::string&)> PromptServices::logEvent;

namespace {
const bool g_reset = rm::registerStaticReset([] { PromptServices::clear(); });
} // namespace

void PromptServices::LogEvent(const std::string& name) {
    (void)g_reset;
    if (hasAdManager() && logEvent) logEvent(name);
}

void PromptServices::clear() {
    adManagerExists = nullptr;
    logEvent = nullptr;
}
