#pragma once
// The mission code's calls into parts of the game that live elsewhere and
// may be absent: the ad manager (event log, rewarded videos, interstitials),
// the rate prompt's completion count, the control-layout editor and the
// popups. Each is empty until the owning part installs it; an empty one is
// the "absent" case of the rules (no ad manager: no event, the revive offers
// the "fail" popup). Tests install their own to watch the calls.

#include <functional>
#include <string>
#include <string_view>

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
    // Main menu cash label refresh (MainUIController), when a main menu exists.
    static inline std::function<void(int)> refreshMenuCash;
    // horseAgentController.Instance.revive(), in a train level's revive.
    static inline std::function<void()> reviveHorse;

    static bool hasAdManager() { return bool(showRewardedAd); }
    static void popup(const std::string& name, const std::string& heading, const std::string& text, bool disable);
    static void clear();
};
