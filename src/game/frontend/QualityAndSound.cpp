/*
 * Connects the settings panel to the stored graphics preset and to the mute flag of the desktop
 * settings. A preset press updates the markers, saves the index and sets it in QualitySettings,
 * while a sound press changes the mute and the listener's volume without saving anything here. The
 * panel's oNoFF flag is a copy of the mute, inverted, and is read again at each enabling.
 */
#include "game/frontend/QualityAndSound.h"
#include "game/frontend/DesktopSettings.h"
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
    // Without a store, or with nothing stored, preset 0 is used; setQualityLevel clamps a stored
    // index that is out of range.
    QualitySettings::setQualityLevel(prefs ? prefs->getInt(kQualityKey, 0) : 0);
}

void QualityAndSound::awake() {
    oNoFF = !DesktopSettings::current().muted;
    applyStored();
}

void QualityAndSound::onEnable() {
    int q = QualitySettings::current();
    // The highlight list is filled from outside and may be shorter than the preset list, hence the
    // check against its own size.
    if (q >= 0 && q < int(imgs.size())) show(objectOf(imgs[q]), true);
    oNoFF = !DesktopSettings::current().muted;
    show(objectOf(soundImg), oNoFF);
}

void QualityAndSound::Quality(int i) {
    // A button wired past the preset list would point the renderer nowhere.
    if (i < 0 || i >= QualitySettings::count()) {
        rm::Log::once(rm::LogLevel::Warning, "quality-index", "no quality preset " + std::to_string(i));
        return;
    }
    // All markers and highlights go off first, so that just the chosen pair is on afterwards,
    // whichever was on before.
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
    DesktopSettings& settings = DesktopSettings::current();
    // The mute takes the old value of the flag before it flips: with sound on, oNoFF is true, so
    // muted becomes true, oNoFF false and the icon is hidden. Swapping these two lines would
    // reverse the mute.
    settings.muted = oNoFF;
    oNoFF = !oNoFF;
    show(objectOf(soundImg), oNoFF);
    rm::AudioListener::setVolume(engine(), settings.volume());
}

void QualityAndSound::describe(rm::Describer& d) const {
    d.field("quality", QualitySettings::current());
    // The index needs no check, as setQualityLevel keeps it within the list of names.
    d.field("qualityName", std::string_view(QualitySettings::names()[QualitySettings::current()]));
    d.field("oNoFF", oNoFF);
    d.field("volume", double(rm::AudioListener::volume(engine())));
}
