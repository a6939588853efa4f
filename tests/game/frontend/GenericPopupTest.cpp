/*
 * Checks the popup service, which outlives the scene that made it, and the pause dialog that
 * changes scenes. The popup tests build a splash scene of hidden panels, show one by name, and
 * step the engine to see timers, sound and destruction take effect. The dialog tests pause the
 * game through the dialog, press one of its buttons, and look at the time scale, the number of
 * finished loads and the active scene. Scene changes and destruction are checked after a step, so
 * an assertion made straight after the call would see the old state.
 */
#include "game/frontend/GenericPopup.h"
#include "game/frontend/Loading.h"
#include "game/frontend/Popup.h"
#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/audio/SoundBank.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rm;

namespace {

// One popup panel as a scene sets it up: heading, text, OK button, effect.
struct PanelParts {
    GameObject* panel;
    Text* heading;
    Text* description;
    Button* ok;
    GameObject* effect;
};

PanelParts makePanel(Scene& scene, GameObject* root, const std::string& name) {
    PanelParts p;
    p.panel = scene.createObject(name + "Panel", root);
    p.heading = scene.createObject("Heading", p.panel)->addComponent<Text>();
    p.description = scene.createObject("Description", p.panel)->addComponent<Text>();
    p.ok = scene.createObject("Ok", p.panel)->addComponent<Button>();
    // The effect hangs under the root and not under the panel, so hiding the panel does not hide
    // it.
    p.effect = scene.createObject("Confetti", root);
    p.effect->setActive(false);
    return p;
}

GenericPopup::Popup record(const std::string& name, const PanelParts& p) {
    GenericPopup::Popup r;
    r.popupName = name;
    r.panel = p.panel;
    r.heading = p.heading;
    r.description = p.description;
    r.btn_ok = p.ok;
    r.audio = SoundBank::make("popup", 1);
    r.additionalObjs.emplace_back(p.effect);
    return r;
}

// The splash scene holds the service with "complete", a second "complete"
// and "fail"; "Main" is a scene to move on to.
struct PopupScene {
    TestEngine t;
    GenericPopup* service = nullptr;
    PanelParts complete{}, completeTwin{}, fail{};
    AudioSource* speaker = nullptr;
    // Declared after `t`, because it is built from the engine and has to be destroyed before it.
    AudioSystem audio{t.engine(), std::make_unique<NullAudioDevice>()};

    PopupScene() {
        t->scenes().registerScene(1, "Main", [](SceneBuild& b) { b.scene().createObject("MainRoot"); });
        t.loadScene("splash", [this](SceneBuild& b) {
            GameObject* root = b.scene().createObject("Popups");
            service = root->addComponent<GenericPopup>();
            complete = makePanel(b.scene(), root, "complete");
            completeTwin = makePanel(b.scene(), root, "completeTwin");
            fail = makePanel(b.scene(), root, "fail");
            // The order matters: two records share the name "complete", and a lookup by name has
            // to find the first of them.
            service->popups = {record("complete", complete), record("complete", completeTwin), record("fail", fail)};
            speaker = root->addComponent<AudioSource>();
            // With play on awake off, a playing speaker means that the service started it.
            speaker->setPlayOnAwake(false);
            service->startAudioSource = speaker;
        });
    }
};

TEST(GenericPopupService, StartsWithEveryPanelHiddenAndOutlivesItsScene) {
    PopupScene s;
    EXPECT_EQ(GenericPopup::instance, s.service);
    EXPECT_FALSE(s.complete.panel->activeSelf());
    EXPECT_FALSE(s.fail.panel->activeSelf());
    // A `Ref` tests false once its object is destroyed, so it shows below whether the service
    // survived the scene change.
    Ref<GenericPopup> kept(s.service);
    s.t->scenes().loadScene(1);
    s.t.step();
    EXPECT_EQ(s.t->scenes().activeScene()->name(), "Main");
    ASSERT_TRUE(kept);
    EXPECT_EQ(GenericPopup::instance, kept.get());
    EXPECT_TRUE(GenericPopup::instance->ShowPopup("fail", "Ops", "Looks like no ad is available right now", false));
    // Checking the whole hierarchy shows that the panel's parents were kept as well, not just the
    // service.
    EXPECT_TRUE(s.fail.panel->activeInHierarchy());
}

TEST(GenericPopupService, ShowsTheFirstPopupOfAName) {
    PopupScene s;
    EXPECT_TRUE(s.service->ShowPopup("complete", "Congratulations", "Free Cash is received!", false));
    EXPECT_TRUE(s.complete.panel->activeSelf());
    EXPECT_EQ(s.complete.heading->text, "Congratulations");
    EXPECT_EQ(s.complete.description->text, "Free Cash is received!");
    EXPECT_FALSE(s.completeTwin.panel->activeSelf());
    EXPECT_EQ(s.completeTwin.heading->text, "");
    // Stays open; the OK button closes it.
    s.t.stepSeconds(5.0f);
    EXPECT_TRUE(s.complete.panel->activeSelf());
    EXPECT_TRUE(s.complete.ok->click());
    EXPECT_FALSE(s.complete.panel->activeSelf());
}

TEST(GenericPopupService, UnknownNamesShowNothing) {
    PopupScene s;
    // This record has a name but no panel, so asking for "null" must be refused like an unknown
    // name.
    s.service->popups.push_back(GenericPopup::Popup{});  // a fresh record is named "null"
    for (const char* name : {"missing", "null"}) {
        LogCapture log;
        EXPECT_FALSE(s.service->ShowPopup(name, "h", "d", true)) << name;
        EXPECT_TRUE(log.contains(std::string("popup ") + name + " not available.")) << name;
    }
    EXPECT_FALSE(s.complete.panel->activeSelf());
    EXPECT_FALSE(s.fail.panel->activeSelf());
}

TEST(GenericPopupService, SelfClosingPopupsCloseAfterThreeSecondsOfGameTime) {
    PopupScene s;
    s.service->ShowPopup("fail", "Ops", "none", true);
    // The closing time is bracketed: still open at 2.9 s, closed by 3.1 s.
    s.t.stepSeconds(2.9f);
    EXPECT_TRUE(s.fail.panel->activeSelf());
    s.t.stepSeconds(0.2f);
    EXPECT_FALSE(s.fail.panel->activeSelf());

    // A paused game holds it open.
    s.service->ShowPopup("fail", "Ops", "none", true);
    s.t->time().setTimeScale(0.0f);
    // Ten seconds of steps at time scale 0 use up none of the three seconds, so the full wait
    // still lies ahead once the game resumes.
    s.t.stepSeconds(10.0f);
    EXPECT_TRUE(s.fail.panel->activeSelf());
    s.t->time().setTimeScale(1.0f);
    s.t.stepSeconds(3.1f);
    EXPECT_FALSE(s.fail.panel->activeSelf());
}

TEST(GenericPopupService, ClosingBeforeTheTimerLeavesTheTimerHarmless) {
    PopupScene s;
    s.service->ShowPopup("fail", "Ops", "none", true);
    s.t.stepSeconds(1.0f);
    s.fail.ok->click();
    EXPECT_FALSE(s.fail.panel->activeSelf());
    // This runs to 4 s, past the moment at 3 s when the timer fires on a panel that is already
    // closed.
    s.t.stepSeconds(3.0f);
    EXPECT_FALSE(s.fail.panel->activeSelf());
}

TEST(GenericPopupService, TheEffectObjectShowsOnceAndIsGoneASecondLater) {
    PopupScene s;
    Ref<GameObject> effect(s.complete.effect);
    s.service->ShowPopup("complete", "a", "b", false);
    EXPECT_TRUE(effect->activeSelf());
    s.t.stepSeconds(0.9f);
    EXPECT_TRUE(effect);
    s.t.stepSeconds(0.2f);
    EXPECT_FALSE(effect);
    // Shown again: no effect object any more, and nothing breaks.
    s.complete.ok->click();
    // The record still refers to the destroyed effect, so the second showing has to cope with a
    // reference that has gone empty.
    EXPECT_TRUE(s.service->ShowPopup("complete", "a", "b", false));
    EXPECT_TRUE(s.complete.panel->activeSelf());
}

TEST(GenericPopupService, PlaysTheSoundOnlyWhenSoundIsStoredAsOne) {
    PopupScene s;
    // Steps once before reading the speaker, so that a sound requested by the popup has had a
    // frame to start. The case that plays comes last, since a sound still running would spoil the
    // checks for silence.
    auto heard = [&s] {
        s.t.step();
        return s.speaker->isPlaying();
    };
    s.service->ShowPopup("fail", "a", "b", false);  // nothing stored: silent
    EXPECT_FALSE(heard());
    s.t.prefs().setInt("Sound", 2);
    s.service->ShowPopup("fail", "a", "b", false);
    EXPECT_FALSE(heard());
    s.t.prefs().setString("Sound", "1");  // not an int: reads as 0
    s.service->ShowPopup("fail", "a", "b", false);
    EXPECT_FALSE(heard());
    s.t.prefs().setInt("Sound", 1);
    s.service->ShowPopup("fail", "a", "b", false);
    EXPECT_TRUE(heard());
}

TEST(GenericPopupService, HelpersHideAndDestroy) {
    PopupScene s;
    s.complete.panel->setActive(true);
    s.service->BtnOkClick(s.complete.panel);
    EXPECT_FALSE(s.complete.panel->activeSelf());
    Ref<GameObject> effect(s.fail.effect);
    s.service->OnPoppersDestroy(s.fail.effect);
    // Both helpers accept null and do nothing, as a button with no object assigned would need.
    s.service->BtnOkClick(nullptr);
    s.service->OnPoppersDestroy(nullptr);
    s.t.step();
    EXPECT_FALSE(effect);
}

TEST(GenericPopupService, ADestroyedServiceClearsItsHandle) {
    PopupScene s;
    s.t->destroy(&s.service->gameObject());
    s.t.step();
    // The static handle would otherwise keep pointing at a destroyed component.
    EXPECT_EQ(GenericPopup::instance, nullptr);
}

// A pause dialog in "Gameplay" with an optional loading panel beside it.
struct DialogScene {
    TestEngine t;
    GameObject* dialog = nullptr;
    Popup* popup = nullptr;
    GameObject* loadingPanel = nullptr;

    explicit DialogScene(bool withLoading) {
        t->scenes().registerScene(1, "Main", [](SceneBuild& b) { b.scene().createObject("MainRoot"); });
        t->scenes().registerScene(3, "Range", [](SceneBuild& b) { b.scene().createObject("RangeRoot"); });
        // This builder runs again whenever "Gameplay" is loaded, including on a restart, so the
        // pointers refer to the latest build of the scene.
        t->scenes().registerScene(2, "Gameplay", [this, withLoading](SceneBuild& b) {
            dialog = b.scene().createObject("PauseDialog");
            dialog->setActive(false);
            popup = dialog->addComponent<Popup>();
            if (withLoading) {
                loadingPanel = b.scene().createObject("LoadingPanel");
                loadingPanel->setActive(false);
                loadingPanel->addComponent<Loading>();
                popup->loading = loadingPanel;
            }
        });
        // The load completes inside the constructor, so a test can use `popup` at once.
        t->scenes().loadSceneNow("Gameplay");
    }
    std::string scene() { return t->scenes().activeScene()->name(); }
};

TEST(DialogButtons, PauseAndUnpause) {
    DialogScene s(false);
    s.popup->buttonGamePause();
    EXPECT_TRUE(s.dialog->activeSelf());
    EXPECT_EQ(s.t->time().timeScale(), 0.0f);
    s.popup->ButtonGameUnPause();
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_EQ(s.t->time().timeScale(), 1.0f);
    s.popup->buttonGamePause();
    // Closing the dialog also lifts the pause; hiding it alone would leave the game at time scale
    // 0.
    s.popup->buttonClose();
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_EQ(s.t->time().timeScale(), 1.0f);
}

struct ChangeCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*press)(Popup&);
    const char* expected;
};

class DialogSceneChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DialogSceneChange, AtOnceWithoutALoadingPanel) {
    DialogScene s(false);
    s.popup->buttonGamePause();
    GetParam().press(*s.popup);
    // The time scale must be back at 1 before the new scene loads, or that scene would start
    // frozen.
    EXPECT_EQ(s.t->time().timeScale(), 1.0f) << GetParam().what;
    // Loads are counted because a restart ends in a scene of the same name, which the name check
    // alone could not tell from no load at all.
    int before = s.t->scenes().loadsCompleted();
    s.t.step();
    EXPECT_EQ(s.t->scenes().loadsCompleted(), before + 1) << GetParam().what;
    EXPECT_EQ(s.scene(), GetParam().expected) << GetParam().what;
}

TEST_P(DialogSceneChange, ThroughTheLoadingPanelAfterADelay) {
    DialogScene s(true);
    s.popup->buttonGamePause();
    GetParam().press(*s.popup);
    EXPECT_EQ(s.t->time().timeScale(), 1.0f) << GetParam().what;
    EXPECT_TRUE(s.loadingPanel->activeSelf()) << GetParam().what;
    int before = s.t->scenes().loadsCompleted();
    // The load is bracketed: not done after 0.7 s, done by 1.2 s. The delay needs running game
    // time, so the dialog must have lifted its pause.
    s.t.stepSeconds(0.7f);
    EXPECT_EQ(s.t->scenes().loadsCompleted(), before) << GetParam().what;
    s.t.stepSeconds(0.5f);
    EXPECT_EQ(s.t->scenes().loadsCompleted(), before + 1) << GetParam().what;
    EXPECT_EQ(s.scene(), GetParam().expected) << GetParam().what;
}

// Index 3 and the name "Range" lead to the same scene, which covers both overloads of the call.
// Test names are made from the index because GoogleTest does not allow the spaces found in `what`.
INSTANTIATE_TEST_SUITE_P(
    Frontend, DialogSceneChange,
    ::testing::Values(ChangeCase{"home", [](Popup& p) { p.buttonHome(); }, "Main"},
                      ChangeCase{"by index", [](Popup& p) { p.buttonChangeScene(3); }, "Range"},
                      ChangeCase{"by name", [](Popup& p) { p.buttonChangeScene(std::string("Range")); }, "Range"},
                      ChangeCase{"restart reloads the active scene", [](Popup& p) { p.ButtonRestart(); }, "Gameplay"}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return "case" + std::to_string(i.index); });

TEST(DialogButtons, ExitCallsTheQuitHook) {
    DialogScene s(false);
    int quits = 0;
    // Replacing the hook lets the test count the call while its own process keeps running.
    s.popup->quitApplication = [&quits] { ++quits; };
    s.popup->buttonExitGame();
    EXPECT_EQ(quits, 1);
}

} // namespace
