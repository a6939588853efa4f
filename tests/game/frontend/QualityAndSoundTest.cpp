/*
 * Checks the settings panel's graphics presets and sound switch against the places they act on:
 * the current preset, the preference store and the listener volume. The panel helper builds a
 * complete panel while it is hidden and then opens it, so tests see what a player would see.
 * Preset and volume outlive a panel, which lets tests make a second one and check that it picks up
 * the state left by the first.
 */
#include "game/frontend/DesktopSettings.h"
#include "game/frontend/QualityAndSound.h"
#include "game/frontend/QualitySettings.h"
#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rm;

namespace {

class QualityAndSoundTest : public ::testing::Test {
protected:
    // The audio system needs the engine, so t is declared before audio. The null device lets
    // volume be tested without sound hardware.
    QualityAndSoundTest() : audio(std::make_unique<AudioSystem>(t.engine(), std::make_unique<NullAudioDevice>())) {}
    ~QualityAndSoundTest() override {
        // Scenes are unloaded while the audio system still exists, as their components may use it
        // on the way out. Saving comes last and so includes whatever was written during unloading.
        t->scenes().unloadAll();
        audio.reset();
        t.prefs().save();
    }

    // A settings panel, hidden until opened, with a marker and a highlight per preset.
    QualityAndSound* panel(bool visible = true) {
        QualityAndSound* qs = nullptr;
        // Gives each panel a scene name and number of its own: the first is "settings1" with 11,
        // the second "settings2" with 12.
        ++n;
        t.loadScene("settings" + std::to_string(n), [&](SceneBuild& b) {
            GameObject* o = b.scene().createObject("Settings");
            // Kept inactive until the lists and the icon are assigned, so that opening the panel
            // runs with them filled.
            o->setActive(false);
            qs = o->addComponent<QualityAndSound>();
            for (int i = 0; i < QualitySettings::count(); ++i) {
                GameObject* marker = b.scene().createObject("Marker" + std::to_string(i), o);
                marker->setActive(false);
                qs->quality.push_back(marker);
                GameObject* glow = b.scene().createObject("Glow" + std::to_string(i), o);
                glow->setActive(false);
                qs->imgs.push_back(glow->addComponent<Image>());
            }
            qs->soundImg = b.scene().createObject("SoundOn", o)->addComponent<Image>();
        }, 10 + n);
        if (visible) qs->gameObject().setActive(true);
        return qs;
    }
    bool glowOn(QualityAndSound* qs, int i) { return qs->imgs[size_t(i)]->gameObject().activeSelf(); }

    TestEngine t;
    std::unique_ptr<AudioSystem> audio;
    int n = 0;
};

TEST_F(QualityAndSoundTest, FreshStoreSelectsPresetZero) {
    // A value other than 0 is set first, so finding 0 afterwards proves the panel applied it.
    QualitySettings::setQualityLevel(3);  // left over from elsewhere in the run
    QualityAndSound* qs = panel();
    EXPECT_EQ(QualitySettings::current(), 0);
    EXPECT_TRUE(glowOn(qs, 0));
}

TEST_F(QualityAndSoundTest, ChosenPresetIsStoredAndAppliedAgainAfterARestart) {
    QualityAndSound* qs = panel();
    qs->Quality(2);
    EXPECT_EQ(QualitySettings::current(), 2);
    // The key is spelled "Quailty" in the store, and correcting it would lose saved choices. The
    // default of -1 tells a missing key from preset 0.
    EXPECT_EQ(t.prefs().getInt("Quailty", -1), 2);
    EXPECT_TRUE(qs->quality[2]->activeSelf());
    for (int i : {0, 1, 3}) {
        EXPECT_FALSE(glowOn(qs, i)) << i;
        EXPECT_FALSE(qs->quality[size_t(i)]->activeSelf()) << i;
    }

    // A new run: the renderer's preset starts at 0 until a panel is made.
    QualitySettings::setQualityLevel(0);
    t.restartPrefs();
    QualityAndSound::applyStored();  // the start-up step
    EXPECT_EQ(QualitySettings::current(), 2);
    // Put back to 0 so the next check cannot pass on what applyStored did.
    QualitySettings::setQualityLevel(0);
    QualityAndSound* again = panel();
    EXPECT_EQ(QualitySettings::current(), 2) << "applied again when the panel is made";
    EXPECT_TRUE(glowOn(again, 2));
    EXPECT_FALSE(glowOn(again, 0));
}

TEST_F(QualityAndSoundTest, PresetOutsideTheListChangesNothing) {
    QualityAndSound* qs = panel();
    qs->Quality(1);
    // count() is the first index past the end and -1 the first below the start, the two nearest
    // wrong values.
    qs->Quality(QualitySettings::count());
    qs->Quality(-1);
    EXPECT_EQ(QualitySettings::current(), 1);
    EXPECT_EQ(t.prefs().getInt("Quailty", -1), 1);
    EXPECT_TRUE(glowOn(qs, 1));
}

TEST_F(QualityAndSoundTest, SoundSwitchMutesThenUnmutes) {
    QualityAndSound* qs = panel();
    EXPECT_TRUE(qs->soundImg->gameObject().activeSelf());
    qs->Sound();
    EXPECT_EQ(AudioListener::volume(t.engine()), 0.0f);
    EXPECT_FALSE(qs->soundImg->gameObject().activeSelf());
    qs->Sound();
    EXPECT_EQ(AudioListener::volume(t.engine()), 1.0f);
    EXPECT_TRUE(qs->soundImg->gameObject().activeSelf());
}

TEST_F(QualityAndSoundTest, ANewPanelShowsTheMuteAndItsFirstPressUnmutes) {
    panel()->Sound();
    ASSERT_EQ(AudioListener::volume(t.engine()), 0.0f);
    QualityAndSound* qs = panel();
    EXPECT_FALSE(qs->soundImg->gameObject().activeSelf()) << "the icon follows the mute";
    // The switch has to start from the current mute. Starting as on, its first press would mute
    // again and change nothing.
    EXPECT_FALSE(qs->oNoFF);
    qs->Sound();
    EXPECT_EQ(AudioListener::volume(t.engine()), 1.0f);
    EXPECT_TRUE(qs->soundImg->gameObject().activeSelf());
}

TEST_F(QualityAndSoundTest, TheSwitchAndTheMasterVolumeKeepTheirOwnValues) {
    DesktopSettings& s = DesktopSettings::current();
    s.masterVolume = 0.4f;
    s.apply(t.engine());
    QualityAndSound* qs = panel();
    qs->Sound();
    // The listener gives 0 while muted and the master volume otherwise: 0.4 becomes 0, stays 0
    // when the volume moves to 0.6, and returns as 0.6.
    EXPECT_EQ(AudioListener::volume(t.engine()), 0.0f);
    // Moving the volume while muted keeps the mute and remembers the volume.
    s.masterVolume = 0.6f;
    s.apply(t.engine());
    EXPECT_EQ(AudioListener::volume(t.engine()), 0.0f);
    qs->Sound();
    EXPECT_FLOAT_EQ(AudioListener::volume(t.engine()), 0.6f) << "unmuting brings the master volume back, not full";
    EXPECT_FLOAT_EQ(s.masterVolume, 0.6f);
}

} // namespace
