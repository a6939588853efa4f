/*
 * Counts level completions, opens the rating dialog when enough have passed, and records the
 * player's answer. The first copy to wake becomes the shared instance and survives scene loads; a
 * later copy destroys its own object. Once the stored rated mark is set, CheckRateUS returns
 * before counting, so the dialog no longer opens from there.
 */
#include "game/frontend/RateUS_Popup.h"

#include "game/frontend/PromptServices.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"

RateUS_Popup* RateUS_Popup::instance = nullptr;

namespace {
const bool g_reset = rm::registerStaticReset([] { RateUS_Popup::instance = nullptr; });
} // namespace

RateUS_Popup::RateUS_Popup() { (void)g_reset; }

void RateUS_Popup::awake() {
    if (instance && instance != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    // Only a root object is handed to dontDestroyOnLoad; under a parent the prompt still works but
    // goes with its scene.
    if (!gameObject().parent())
        engine().scenes().dontDestroyOnLoad(&gameObject());
    else
        rm::Log::warning("the rate prompt should sit on a root object to outlive its scene");
}

void RateUS_Popup::onDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the copy that stays.
    if (instance == this) instance = nullptr;
}

void RateUS_Popup::CheckRateUS() {
    const rm::PrefStore* prefs = rm::PrefStore::active();
    if (prefs && prefs->getInt(isRated, 0) != 0) return;
    // With displayPopupAfter at 3, the first two calls only count, and the third shows the dialog
    // and starts again from 0; if the player declines, the sixth shows it again. Without a store
    // the player counts as not having rated.
    if (++rateUScount >= displayPopupAfter) {
        rateUScount = 0;
        if (rm::GameObject* p = popUp.get()) p->setActive(true);
    }
}

void RateUS_Popup::OnRateUs() { rm::LinkOpener::of(engine()).openLink(rm::GameConfig::of(engine()).appDetailsPage()); }

void RateUS_Popup::SetGameAsRated() {
    rm::PrefStore* prefs = rm::PrefStore::active();
    if (!prefs) {
        rm::Log::once(rm::LogLevel::Warning, "rate-no-store", "no preference store: the rating is not kept");
        return;
    }
    prefs->setInt(isRated, 1);
    prefs->save();
}

void RateUS_Popup::btnRateClick() {
    OnRateUs();
    SetGameAsRated();
    hidePopUp();
}

void RateUS_Popup::btnNoClick() { hidePopUp(); }

// Any star count marks the game as rated and closes the dialog. With allowedStars at 5, five stars
// also open the store page, while four are only logged, as "4_Rates".
void RateUS_Popup::RateUs(int stars) {
    // Only the best ratings are sent on to the store page.
    if (stars >= allowedStars) OnRateUs();
    SetGameAsRated();
    hidePopUp();
    PromptServices::of(engine()).LogEvent(std::to_string(stars) + "_Rates");
}

void RateUS_Popup::hidePopUp() {
    if (rm::GameObject* p = popUp.get()) p->setActive(false);
}

void RateUS_Popup::describe(rm::Describer& d) const {
    d.field("rateUScount", rateUScount);
    d.field("displayPopupAfter", displayPopupAfter);
    d.field("allowedStars", allowedStars);
    const rm::PrefStore* prefs = rm::PrefStore::active();
    d.field("isRated", prefs && prefs->getInt(isRated, 0) != 0);
}
