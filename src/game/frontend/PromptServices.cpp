/*
 * Answers whether an ad manager exists and passes events to it, preferring the installed hooks
 * over the AdsManager instance; the static reset empties both hooks.
 */
#include "game/frontend/PromptServices.h"
#include "game/ads/AdsManager.h"

#include "platform/engine/core/StaticReset.h"

std::function<bool()> PromptServices::adManagerExists;
std::function<void(const std::string&)> PromptServices::logEvent;

namespace {
const bool g_reset = rm::registerStaticReset([] { PromptServices::clear(); });
} // namespace

bool PromptServices::hasAdManager() {
    (void)g_reset;
    // An installed hook decides alone, so its false also holds back events when an AdsManager
    // instance exists.
    if (adManagerExists) return adManagerExists();
    return AdsManager::Instance() != nullptr;
}

void PromptServices::LogEvent(const std::string& name) {
    if (!hasAdManager()) return;
    // The instance is looked up again because a hook may have answered yes without there being
    // one; the event is then dropped.
    if (logEvent)
        logEvent(name);
    else if (AdsManager* m = AdsManager::Instance())
        m->LogEvent(name);
}

void PromptServices::clear() {
    adManagerExists = nullptr;
    logEvent = nullptr;
}
