/*
 * Keeps a settings toggle in step with the stored advertising consent, reading it on enable and
 * sending each flip through SetConsent.
 */
#include "game/ads/AdConsentSetting.h"
#include "game/ads/AdsManager.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Toggle.h"

void AdConsentSetting::awake() {
    if (rm::Toggle* t = toggle.get()) t->onValueChanged.addListener([this](bool on) { SetConsent(on); });
}

void AdConsentSetting::onEnable() {
    rm::PrefStore* s = rm::PrefStore::active();
    // Set without notifying, so showing the stored answer does not run SetConsent and save it
    // again.
    if (rm::Toggle* t = toggle.get()) t->setIsOnWithoutNotify(s && s->getInt(AdsManager::kConsentKey, 0) == 1);
}

void AdConsentSetting::SetConsent(bool yes) {
    if (AdsManager* m = AdsManager::Instance()) {
        m->SetConsent(yes);
    } else if (rm::PrefStore* s = rm::PrefStore::active()) {
        s->setInt(AdsManager::kConsentKey, yes ? 1 : 0);
        s->save();
    }
}
