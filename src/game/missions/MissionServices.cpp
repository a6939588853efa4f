/*
 * Logs popup requests before passing them on, and empties a group of rules together.
 */
#include "game/missions/MissionServices.h"

#include "platform/engine/core/Log.h"

void MissionServices::popup(const std::string& name, const std::string& heading, const std::string& text,
                            bool disable) {
    // Logged before the test, so a request leaves a trace even when no rule takes it.
    rm::Log::debug("popup " + name + ": " + heading + " / " + text);
    if (showPopup) showPopup(name, heading, text, disable);
}

void MissionServices::clear() {
    logEvent = nullptr;
    showRewardedAd = nullptr;
    showAds = nullptr;
    checkRateUs = nullptr;
    loadControlLayout = nullptr;
    showPopup = nullptr;
    refreshMenuCash = nullptr;
    reviveHorse = nullptr;
}
