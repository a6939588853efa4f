#include "game/frontend/QualityAndSound.h"
#include "game/frontend/QualitySettings.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Image.h"

namespace {
void show(rm::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
rm::GameObject* objectOf(const rm::Ref<rm::Image>& img) { return img ? &img->gameObject() : nullptr; }
} // namespace

void QualityAndSound::applyStored() {
    rm::PrefStore* prefs = rm::PrefStore::active();
    QualitySettings::setQualityLevel(prefs ? prefs->getInt(kQualityKey, 0) : 0);
}

void QualityAndSound::awake() {
    oNoFF = true;
    applyStored();
}

void QualityAndSound::onEnable() {
    int q = QualitySettings::current();
    if (q >= 0 && q < int(imgs.size())) show(objectOf(imgs[q]), true);
    show(objectOf(soundImg), rm::AudioListener::volume(engine()) != 0.0f);
}

void QualityAndSound::Quality(int i) {
    // A button wired past the preset list would point the renderer nowhere.
    if (i < 0 || i >= QualitySettings::count()) {
        rm::Log::once(rm::LogLevel::Warning, "quality-index", "no quality preset " + std::to_string(i));
        return;
    }
    for (auto& img : imgs) show(objectOf(img), false);
    for (auto& q : quality) show(q.get(), false);
    if (i < int(quality.size())) show(quality[i].get(), true);
    if (i < int(imgs.size())) show(objectOf(imgs[i]), true);
    if (rm::PrefStore* prefs = rm::PrefStore::active()) {
        prefs->setInt(kQualityKey, i);
        prefs->save();
    }
    QualitySettings::setQualityLevel(i);
}

void QualityAndSound::Sound() {
    if (oNoFF) {
        rm::AudioListener::setVolume(engine(), 0.0f);
        show(objectOf(soundImg), false);
    } else {
        show(objectOf(soundImg), true);
        rm::AudioListener::setVolume(engine(), 1.0f);
    }
    oNoFF = !oNoFF;
}

void QualityAndSound::describe(rm::Describer& d) const {
    d.field("quality", QualitySettings::current());
    d.field("qualityName", std::string_view(QualitySettings::names()[QualitySettings::current()]));
    d.field("oNoFF", oNoFF);
    d.field("volume", double(rm::AudioListener::volume(engine())));
}
