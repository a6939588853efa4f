#include "game/frontend/Loading.h"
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

// There is no ad manager in the game yet, so neither load shows an
// interstitial; the order differs once there is one (name: load, then
// advert; index: advert, then load).
rm::Sequence Loading::loadNamed(std::string sceneName, float delay) {
    co_await rm::waitSeconds(delay);
    a = engine().scenes().loadSceneAsync(sceneName);
    rm::Log::debugf("loading scene {}", sceneName);
}

rm::Sequence Loading::loadIndexed(int sceneIndex, float delay) {
    co_await rm::waitSeconds(delay);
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
