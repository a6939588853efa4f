#pragma once
// The mission code's calls into parts of the game that live elsewhere and
// may be absent: the ad manager (event log, rewarded videos, interstitials),
// the rate prompt's completion count, the control-layout editor, the popups,
// the horse set piece, the main menu's cash label; and the HUD's two answers
// to a watched video, which the reward payout calls.
//
// The engine owns one set; each scene builder installs them in one place,
// an explicit "nothing here" where its scene lacks the part (no HUD in the
// main menu). An empty rule does nothing and says so once. Only the ad
// manager's rules and the horse may be absent by design (no ad manager: no
// event, the revive offers the "fail" popup).
//
// Header only, so the progress rules can reach the HUD without linking
// the missions library.

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Rule.h"

#include <string>

class MissionServices {
public:
    using Absence = rm::RuleBase::Absence;

    static MissionServices& of(rm::Engine& engine) { return engine.owned<MissionServices>(); }
    // Those of the engine whose frame runs, for the static rules; null without one.
    static MissionServices* current() {
        rm::Engine* e = rm::Engine::current();
        return e ? &of(*e) : nullptr;
    }

    // AdsManager.LogEvent; empty = no ad manager.
    rm::Rule<void(const std::string&)> logEvent{"mission.logEvent", Absence::MayBeAbsent};
    // AdsManager.ShowRewardedAd(type, reward); empty = no ad manager.
    rm::Rule<void(const std::string&, int)> showRewardedAd{"mission.showRewardedAd", Absence::MayBeAbsent};
    // AdsManager.ShowAds (an interstitial).
    rm::Rule<void()> showAds{"mission.showAds", Absence::MayBeAbsent};
    // RateUS_Popup.CheckRateUS: one more level completed.
    rm::Rule<void()> checkRateUs{"mission.checkRateUs"};
    // UICustomization.LoadDataFromPrefs("Standing" / "Walking").
    rm::Rule<void(const std::string&)> loadControlLayout{"mission.loadControlLayout"};
    // GenericPopup.ShowPopup(name, heading, text, DisablePopup).
    rm::Rule<void(const std::string&, const std::string&, const std::string&, bool)> showPopup{"mission.showPopup"};
    // The main menu's cash label (MainUIController).
    rm::Rule<void(int)> refreshMenuCash{"mission.refreshMenuCash"};
    // horseAgentController.Instance.revive(), in a train level's revive.
    rm::Rule<void()> reviveHorse{"mission.reviveHorse", Absence::MayBeAbsent};
    // The HUD's: the revive after a video, and the result screen's cash
    // label after a cash video.
    rm::Rule<void()> hudVideoComplete{"mission.hudVideoComplete"};
    rm::Rule<void()> hudDoubleCash{"mission.hudDoubleCash"};

    bool hasAdManager() const { return showRewardedAd.installed(); }

    void popup(const std::string& name, const std::string& heading, const std::string& text, bool disable) {
        rm::Log::debug("popup " + name + ": " + heading + " / " + text);
        showPopup(name, heading, text, disable);
    }

    template <class F> void forEachRule(F&& f) {
        f(logEvent);
        f(showRewardedAd);
        f(showAds);
        f(checkRateUs);
        f(loadControlLayout);
        f(showPopup);
        f(refreshMenuCash);
        f(reviveHorse);
        f(hudVideoComplete);
        f(hudDoubleCash);
    }
};
