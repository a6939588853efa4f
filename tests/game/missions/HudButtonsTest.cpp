/*
 * Drives the mission HUD through the whole path of a level: start dialog, play, pause, result
 * screen and the buttons that leave for another scene. The first tests call the UIController
 * handlers or click Button components directly. HudPadTest puts a real InputSystem, UiSystem and
 * bridge on top, so gamepad and keyboard presses travel through the navigator to the same
 * handlers. What counts throughout is which dialog is active, the time scale, which is 0 while
 * paused and 1 while playing, and the scene the HUD asks for.
 */
#include "MissionFixture.h"

#include "game/missions/GameComplete.h"
#include "game/player/PointerLock.h"
#include "game/player/TouchControlsVisibility.h"
#include "platform/engine/app/InputUiBridge.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace {

// The campaign has a single level, so its result screen has no next level to offer. The one enemy
// stands 40 units from the player with a view range of 1, which keeps the player out of its view.
const char* kLevel = R"({"campaign": "sheriff", "levels": [{"name": "L1", "mode": "TimeTrial", "levelsTime": 60,
  "timeFor3Star": 40, "timeFor2Star": 20, "playerStart": [0, 0, 0],
  "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 40], "viewRange": 1}]}]}]})";

class HudButtonsTest : public MissionTest {};

// Each button is pressed from a paused level, so there is a frozen clock to undo. Only "next"
// moves the stored level on, from 0 to 1; the others leave it at 0.
TEST_F(HudButtonsTest, LeavingButtonsUnfreezeShowLoadingAndAskForTheirScene) {
    struct Case {
        const char* name;
        std::function<void(UIController&)> press;
        const char* scene;
        int sheriffLevel;
    };
    for (const Case& c : {Case{"replay", [](UIController& u) { u.OnCLickReplay(); }, "Gameplay", 0},
                          Case{"next level", [](UIController& u) { u.OnCLickNextLevel(); }, "Gameplay", 0},
                          Case{"next", [](UIController& u) { u.OnCLickNext(); }, "Gameplay", 1},
                          Case{"home", [](UIController& u) { u.OnCLickHome(true); }, "Main", 0}}) {
        // Reset for each case, because "next" leaves 1 stored and "home" after it expects 0.
        PrefsManager::setCurrentSherifLevel(0);
        load(kLevel);
        startLevel();
        hud().OnCLickPause();
        // Read after the pause, so that the difference of one is the click of the button under
        // test alone.
        int clicks = hud().clickSounds();
        c.press(hud());
        EXPECT_EQ(t->time().timeScale(), 1.0f) << c.name;
        EXPECT_TRUE(hud().loading->activeSelf()) << c.name;
        EXPECT_EQ(hud().sceneRequested(), c.scene) << c.name;
        EXPECT_EQ(hud().clickSounds(), clicks + 1) << c.name;
        EXPECT_EQ(PrefsManager::getCurrentSherifLevel(), c.sheriffLevel) << c.name;
    }
}

TEST_F(HudButtonsTest, TimeZeroFreezesLaterAndPauseShowsTheStoredSensitivity) {
    // Stored before the pause dialog is opened, as the slider must take its value from the store
    // and not from a default.
    store.setFloat("Sensitivity", 0.8f);
    load(kLevel);
    startLevel();
    hud().TimeZero();
    // The freeze has to fall between 3.4 and 3.6 seconds after TimeZero(): still running at the
    // first check, stopped at the second.
    seconds(3.4f);
    EXPECT_EQ(t->time().timeScale(), 1.0f);
    seconds(0.2f);
    EXPECT_EQ(t->time().timeScale(), 0.0f);
    hud().OnCLickUnPause();
    hud().OnCLickPause();
    EXPECT_FLOAT_EQ(hud().sensitivitySlider.value, 0.8f);
    EXPECT_TRUE(hud().pauseDialog->activeSelf());
}

TEST_F(HudButtonsTest, NoControllerIsActivatedForAnUnknownCampaign) {
    // A value that matches neither campaign. It is set before the level loads, and both
    // controllers must then stay inactive.
    CampaignChoice::sORg = 2;
    load(kLevel);
    t.step();
    EXPECT_FALSE(m.sheriff->gameObject().activeSelf());
    EXPECT_FALSE(m.gangster->gameObject().activeSelf());
}

TEST_F(HudButtonsTest, TheEndOfGameBannerShowsItsMessage) {
    load(kLevel);
    rm::GameObject* banner = t->createObject("Banner");
    rm::GameObject* label = t->createObject("Text", banner);
    rm::GameObject* other = t->createObject("Other");
    banner->setActive(false);
    auto* gc = t->createObject("GameComplete")->addComponent<GameComplete>();
    // The component is handed only the label, while the object that is hidden is the label's
    // parent, so showing the message has to activate the parent too.
    gc->gameComplete.object = label;
    gc->disableObj = other;
    t.step();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(gc->gameComplete.text, " you killed the boss and successfully completed the Game");
    EXPECT_FALSE(other->activeSelf());
}


}  // namespace

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsWeapon.h"

namespace {

TEST_F(HudButtonsTest, TheViewsShowTheModelAndTheButtonsDriveTheHud) {
    load(kLevel);
    t.step();
    ASSERT_TRUE(obj("HUD/StartDialog/Start")->getComponent<rm::Button>()->click());
    EXPECT_FALSE(hud().levelsStartDialog->activeSelf());
    // No step has run since the click, so starting the level itself takes the first second off: 60
    // becomes 59 at once.
    EXPECT_EQ(lc().levelsTime, 59);
    // The views need a frame to carry the model's values into the labels.
    t.step();
    EXPECT_EQ(obj("HUD/Bar/Wave")->getComponent<rm::Text>()->text, "1");
    EXPECT_EQ(obj("HUD/Bar/Time")->getComponent<rm::Text>()->text, "59");
    EXPECT_EQ(obj("HUD/Bar/Ammo")->getComponent<rm::Text>()->text, hud().ammoText.text);
    // A hit of 30 must put out the top one of the five health segments and leave the lowest lit.
    player().applyDamage(30);
    t.step();
    auto* top = obj("HUD/Bar/Health/Segment4")->getComponent<rm::Image>();
    EXPECT_FALSE(top->enabled());
    EXPECT_TRUE(obj("HUD/Bar/Health/Segment0")->getComponent<rm::Image>()->enabled());
    ASSERT_TRUE(obj("HUD/PauseButton")->getComponent<rm::Button>()->click());
    EXPECT_EQ(t->time().timeScale(), 0.0f);
    ASSERT_TRUE(obj("HUD/PauseDialog/Resume")->getComponent<rm::Button>()->click());
    EXPECT_EQ(t->time().timeScale(), 1.0f);
}

// The bar's rounds: the gun in hand's clip and reserve, and nothing at all
// for the knife, which has none to count.
TEST_F(HudButtonsTest, TheBarCountsTheGunsRoundsAndNothingForTheKnife) {
    load(kLevel);
    t.step();
    ASSERT_TRUE(obj("HUD/StartDialog/Start")->getComponent<rm::Button>()->click());
    t.step();
    auto* set = m.playerObject->getComponent<rm::WeaponSet>();
    ASSERT_TRUE(set->switchWeapon(2));  // the scattergun: a clip of 2, 20 in reserve
    // Waits a little longer than the switch takes, so the new gun is in hand before its rounds are
    // read.
    t.stepSeconds(set->switchTime + 0.2f);
    auto* ammo = obj("HUD/Bar/Ammo")->getComponent<rm::Text>();
    EXPECT_EQ(ammo->text, "2/20");
    ASSERT_TRUE(set->switchWeapon(0));
    t.stepSeconds(set->switchTime + 0.2f);
    ASSERT_TRUE(set->currentWeapon() && set->currentWeapon()->isMelee());
    EXPECT_EQ(ammo->text, "");
    EXPECT_EQ(hud().ammoText.text, "");
}

// The HUD with a real input system and UI, fed as the app feeds them.
class HudPadTest : public HudButtonsTest {
protected:
    HudPadTest() {
        input.attach(t.engine());
        t->addSystem(&bridge);
    }
    // The gameplay scene's HUD holds the pointer while a level runs.
    void load(const std::string& level) {
        // This load() hides the one in MissionTest, so tests of this fixture get the pointer lock
        // without asking for it.
        MissionTest::load(level);
        hud().gameObject().addComponent<PointerLock>();
    }
    bool playing() { return PointerLock::playing(hud(), t->time().timeScale()); }
    // The scene goes first, while the input, UI and bridge its objects may use still exist. The
    // bridge and the input then leave the engine, which belongs to the base fixture and outlives
    // the members declared here.
    ~HudPadTest() override {
        t->scenes().unloadAll();
        t->removeSystem(&bridge);
        input.detach(t.engine());
    }
    // Press and release each get a step of their own, so the button is seen going down and coming
    // up, and a second call counts as a new press.
    void pad(rm::GamepadButton b) {
        input.gamepadButton(0, b, true);
        t.step();
        input.gamepadButton(0, b, false);
        t.step();
    }
    bool shown(const rm::Ref<rm::GameObject>& o) { return o && o->activeSelf(); }
    // Gives the path of the highlighted object, or "(none)" when nothing is highlighted, so a
    // failed comparison prints something readable.
    std::string selected() {
        rm::GameObject* o = ui.navigator().selected();
        return o ? o->path() : "(none)";
    }

    // The order matters: the bridge is built from the input and the UI, so it is declared after
    // them and destroyed before them.
    rm::InputSystem input;
    rm::UiSystem ui{t.engine()};
    rm::InputUiBridge bridge{input, ui};
};

// Start and B mean different things by state: Start does nothing under the start dialog and pauses
// during play, while B resumes from the pause and must not open anything during play.
TEST_F(HudPadTest, StartPausesALevelBeingPlayedAndBResumesIt) {
    using B = rm::GamepadButton;
    load(kLevel);
    t.step();
    ASSERT_TRUE(shown(hud().levelsStartDialog));
    pad(B::Start);
    EXPECT_FALSE(shown(hud().pauseDialog)) << "not while the start dialog is up";
    pad(B::A);  // shows the highlight on Start
    EXPECT_EQ(selected(), "HUD/StartDialog/Start");
    pad(B::A);
    EXPECT_FALSE(shown(hud().levelsStartDialog));
    EXPECT_TRUE(playing());
    EXPECT_TRUE(input.cursorCaptured());

    pad(B::DPadUp);
    pad(B::A);
    EXPECT_EQ(selected(), "(none)") << "nothing of the HUD is selectable while playing";
    EXPECT_FALSE(shown(hud().pauseDialog));

    pad(B::Start);
    EXPECT_TRUE(shown(hud().pauseDialog));
    EXPECT_EQ(t->time().timeScale(), 0.0f);
    // The first press down lands on Resume, the top of the dialog; each of the next four moves one
    // entry further, ending on the slider.
    pad(B::DPadDown);
    EXPECT_EQ(selected(), "HUD/PauseDialog/Resume");
    for (const char* next : {"Restart", "Settings", "ControlsLayout", "Sensitivity"}) {
        pad(B::DPadDown);
        EXPECT_EQ(selected(), std::string("HUD/PauseDialog/") + next);
    }
    pad(B::DPadRight);
    EXPECT_EQ(selected(), "HUD/PauseDialog/Sensitivity") << "the slider steps instead";
    pad(B::B);
    EXPECT_FALSE(shown(hud().pauseDialog)) << "B is Resume's way back";
    EXPECT_EQ(t->time().timeScale(), 1.0f);

    // Escape closes the pause the same way, and the same Escape does not open it again.
    pad(B::Start);
    ASSERT_TRUE(shown(hud().pauseDialog));
    input.keyDown(rm::Key::Escape);
    t.step();
    input.keyUp(rm::Key::Escape);
    // The extra frames after the release would show a pause that opened again late from the same
    // key press.
    t.stepFrames(3);
    EXPECT_FALSE(shown(hud().pauseDialog));
    EXPECT_TRUE(playing());
    pad(B::B);  // crouch while playing: no pause, no dialog
    EXPECT_FALSE(shown(hud().pauseDialog));
}

// The paused dialog sits below the bar (which stays in sight over it) and on
// the screen, with every button inside its face, on wide and square screens.
TEST_F(HudPadTest, ThePauseDialogStaysClearOfTheBar) {
    load(kLevel);
    startLevel();
    hud().OnCLickPause();
    ASSERT_TRUE(shown(hud().pauseDialog));
    auto rectOf = [](rm::GameObject* o) { return o->getComponent<rm::RectTransform>()->screenRect(); };
    // The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10
    // to 20 pass as apart.
    auto overlap = [](const rm::UiRect& a, const rm::UiRect& b) {
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
    };
    // Here equal edges are allowed, so a part that fills its container exactly still counts as
    // inside.
    auto inside = [](const rm::UiRect& in, const rm::UiRect& out) {
        return in.min.x >= out.min.x && in.min.y >= out.min.y && in.max().x <= out.max().x && in.max().y <= out.max().y;
    };
    rm::GameObject* dialog = hud().pauseDialog.get();
    rm::GameObject* bar = hud().gameObject().findChild("Bar");
    ASSERT_TRUE(bar);
    for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {2560, 1080}, {800, 480}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        ui.setScreenSize(w, h);
        t.step();
        const rm::UiRect box = rectOf(dialog);
        EXPECT_FALSE(overlap(box, rectOf(bar)));
        EXPECT_TRUE(inside(box, rm::UiRect{{0.0f, 0.0f}, {float(w), float(h)}}));
        const rm::UiRect face = rectOf(dialog->findChild("Face"));
        for (const char* part : {"Heading", "Resume", "Restart", "Settings", "ControlsLayout", "Sensitivity", "Home"}) {
            rm::GameObject* o = dialog->findChild(part);
            ASSERT_TRUE(o) << part;
            EXPECT_TRUE(inside(rectOf(o), face)) << part;
        }
    }
}

TEST_F(HudPadTest, TheResultScreenIsReachedAndLeftWithThePadAfterAHeadshot) {
    using B = rm::GamepadButton;
    load(kLevel);
    startLevel();
    hud().enableHeadShotEffect();  // its flash over the whole screen must not be in the way
    lc().setLevelComplete();
    // The dialog does not have to come up at once; stepping stops as soon as it is shown, with 5
    // seconds as the limit.
    stepUntil([&] { return shown(hud().levelCompleteDialog); }, 5.0f);
    // A press that was meant for the fight presses nothing on the screen that just came up.
    ui.events().tap(hud().levelCompleteDialog->findChild("Home"));
    t.step();
    EXPECT_EQ(hud().sceneRequested(), "") << "the result screen's buttons wait a moment";
    // Half a second outlasts the wait in which the new screen ignores presses, so the pad is heard
    // from here on.
    t.stepSeconds(0.5f);
    pad(B::A);
    // The campaign's only level: no next level, so replay is first.
    EXPECT_EQ(selected(), "HUD/LevelCompleteDialog/Replay") << "the first press only shows where it is";
    EXPECT_EQ(hud().sceneRequested(), "");
    pad(B::DPadRight);
    EXPECT_EQ(selected(), "HUD/LevelCompleteDialog/WatchVideo");
    pad(B::DPadRight);
    EXPECT_EQ(selected(), "HUD/LevelCompleteDialog/Home") << "reachable: the flash covers nothing";
    pad(B::A);
    EXPECT_EQ(hud().sceneRequested(), "Main");
}

// The pointer is captured only while the mouse has its turn. The touch flag is set through a
// static call and does not belong to this fixture, so the test ends with it back at false.
TEST_F(HudPadTest, FingersAndTheMouseTakeTurnsAndEscPausesEitherWay) {
    load(kLevel);
    startLevel();
    t.step();
    ASSERT_TRUE(input.cursorCaptured());
    TouchControlsVisibility::setTouchSeen(true);  // a finger played
    t.step();
    EXPECT_FALSE(input.cursorCaptured()) << "the pointer is a finger now";
    input.keyDown(rm::Key::Escape);
    t.step();
    input.keyUp(rm::Key::Escape);
    t.step();
    EXPECT_TRUE(shown(hud().pauseDialog)) << "Esc pauses a game played with fingers too";
    hud().OnCLickUnPause();
    t.step();
    TouchControlsVisibility::setTouchSeen(false);  // the mouse moved: its turn
    t.step();
    EXPECT_TRUE(input.cursorCaptured()) << "taken back at once, no click needed";
    input.keyDown(rm::Key::Escape);
    t.step();
    input.keyUp(rm::Key::Escape);
    t.step();
    EXPECT_TRUE(shown(hud().pauseDialog));
}

// Losing the window's focus must pause the level just as Start does, with the clock at 0 and the
// pointer let go.
TEST_F(HudPadTest, LosingFocusMidFightOpensThePause) {
    load(kLevel);
    startLevel();
    t.stepFrames(3);
    ASSERT_TRUE(playing());
    input.windowFocusLost();
    t.step();
    EXPECT_TRUE(shown(hud().pauseDialog));
    EXPECT_EQ(t->time().timeScale(), 0.0f);
    // Frames go on while the time scale is 0, which gives the HUD a chance to close the dialog by
    // mistake before it is checked again.
    t.stepFrames(3);
    EXPECT_FALSE(input.cursorCaptured());
    EXPECT_TRUE(shown(hud().pauseDialog)) << "it stays until the player resumes";
}

}  // namespace
