#include "game/frontend/Loading.h"
#include "game/ads/AdsManager.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

void Loading::LoadLevel(const std::string& sceneName, float delay) {
    gameObject().setActive(true);
    startSequence(loadNamed(sceneName, delay));
}

void Loading::LoadLevel(int sceneIndex, float delay) {
    gameObject().setActive(true);
    startSequence(loadIndexed(sceneIndex, delay));
}

// Both show an interstitial when there is an ad manager, in their own
// order: by name the load starts first, by index the advert comes first.
rm::Sequence Loading::loadNamed(std::string sceneName, float delay) {
    co_await rm::waitSeconds(delay);
    a = engine().scenes().loadSceneAsync(sceneName);
    rm::Log::debugf("loading scene {}", sceneName);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds();
}

rm::Sequence Loading::loadIndexed(int sceneIndex, float delay) {
    co_await rm::waitSeconds(delay);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds();
    a = engine().scenes().loadSceneAsync(sceneIndex);
    rm::Log::debugf("loading scene {}", sceneIndex);
}

void Loading::onEnable() {
    if (rm::Image* bar = loadingBar.get()) bar->setFillAmount(0.0f);
    if (rm::Text* label = LoadingCounter.get()) label->text = "0 %";
}

void Loading::update() {
    if (!a) return;
    float progress = a->progress();
    if (rm::Image* bar = loadingBar.get()) bar->setFillAmount(progress);
    if (rm::Text* label = LoadingCounter.get()) label->text = percentText(progress);
    if (a->isDone()) engine().destroy(&gameObject());
}

std::string Loading::percentText(float progress) {
    // A float's general format: seven significant digits, no trailing
    // zeros, an upper-case exponent. So 0.3 shows 30 rather than the
    // 30.000002 that float multiplication makes of it.
    float percent = progress * 100.0f;
    std::string s = fmt::format("{:.7g}", percent);
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (s.size() > 4) s.resize(4);
    return s + " %";
}

void Loading::describe(rm::Describer& d) const {
    d.field("loading", a != nullptr);
    if (a) d.field("progress", a->progress());
}
