#pragma once
// The mission code's calls into parts of the game that live elsewhere and
// may be absent: the ad manager (event log, rewarded videos, interstitials),
// the rate prompt's completion count, the control-layout editor, the popups,
// the horse set piece; and the HUD's two answers to a watched video, which
// the reward payout calls. Each is empty until its owner installs it; an
// empty one is the "absent" case of the rules (no ad manager: no event,
// the revive offers the "fail" popup). Tests install their own to watch.
//
// Header only, so the progress rules can reach the HUD without linking
// the missions library.

#include "platform/engine/core/Log.h"

#include <functional>
#include <string>

struct MissionServices {
    // AdsManager.LogEvent; empty = no ad manager.
    static inline std::function<void(const std::string&)> logEvent;
    // AdsManager.ShowRewardedAd(type, reward); empty = no ad manager.
    static inline std::function<void(const std::string&, int)> showRewardedAd;
    // AdsManager.ShowAds (an interstitial).
    static inline std::function<void()> showAds;
    // RateUS_Popup.CheckRateUS; empty = no rate prompt.
    static inline std::function<void()> checkRateUs;
    // UICustomization.LoadDataFromPrefs("Standing" / "Walking").
    static inline std::function<void(const std::string&)> loadControlLayout;
    // GenericPopup.ShowPopup(name, heading, text, DisablePopup).
    static inline std::function<void(const std::string&, const std::string&, const std::string&, bool)> showPopup;
    // The main menu's cash label (MainUIController), while a main menu exists.
    static inline std::function<void(int)> refreshMenuCash;
    // horseAgentController.Instance.revive(), in a train level's revive.
    static inline std::function<void()> reviveHorse;
    // Set by the HUD while it exists: the revive after a video, and the
    // result screen's cash label after a cash video.
    static inline std::function<void()> hudVideoComplete;
    static inline std::function<void()> hudDoubleCash;

    static bool hasAdManager() { return bool(showRewardedAd); }

    static void popup(const std::string& name, const std::string& heading, const std::string& text, bool disable) {
        rm::Log::debug("popup " + name + ": " + heading + " / " + text);
        if (showPopup) showPopup(name, heading, text, disable);
    }

    static void clear() {
        logEvent = nullptr;
        showRewardedAd = nullptr;
        showAds = nullptr;
        checkRateUs = nullptr;
        loadControlLayout = nullptr;
        showPopup = nullptr;
        refreshMenuCash = nullptr;
        reviveHorse = nullptr;
        hudVideoComplete = nullptr;
        hudDoubleCash = nullptr;
    }
};
