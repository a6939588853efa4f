/*
 * Follows touches to the input record that the shooter reads. Fingers reach the joystick, the
 * buttons or free screen, the bridge writes the result into fields of `fps`, and the tests read
 * those fields after stepping frames. Keyboard and mouse take their own way and meet the bridge's
 * values in move() and look(). Further tests cover when the controls are shown or hidden, which
 * also enables or disables the bridge, and a separate drag panel that turns the view without it.
 */
#include "ControlsFixture.h"
#include "game/frontend/DesktopSettings.h"

#include "game/player/UI_LookInput.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsWeapon.h"

using rm::TouchPhase;
using rm::Vec2;

namespace {

struct StickCase {
    const char* what;
    Vec2 offset;  // finger from the joystick's centre, window pixels (y down); the range is 130
    float moveX, moveY;
    bool sprint;
};

class JoystickToRecord : public ControlsTest, public ::testing::WithParamInterface<StickCase> {};

// The stick's offset is divided by its range, doubled, and flipped in y: 65 pixels right of 130 is
// 0.5 and gives 1. Sprint depends on how far the stick is pushed along y, forward or back.
TEST_P(JoystickToRecord, MapsDoubledAndSprintsAtEitherEnd) {
    const StickCase& c = GetParam();
    play(true);
    Vec2 centre = windowPos("Joystick");
    // The finger lands on the centre, where the stick reads zero, and only then moves by the
    // offset.
    finger(0, TouchPhase::Began, centre);
    t.step();
    finger(0, TouchPhase::Moved, centre + c.offset);
    t.step();
    EXPECT_NEAR(fps->moveX, c.moveX, 1e-3f) << c.what;
    EXPECT_NEAR(fps->moveY, c.moveY, 1e-3f) << c.what;
    EXPECT_EQ(fps->sprintHold, c.sprint) << c.what;
    // The joystick's finger sits on the interface: it never turns the view.
    EXPECT_EQ(fps->lookX, 0.0f) << c.what;
    // Lifting the finger must clear movement and sprint, or the player would keep running with no
    // finger down.
    finger(0, TouchPhase::Ended, centre + c.offset);
    t.stepFrames(2);
    EXPECT_EQ(fps->moveX, 0.0f) << c.what;
    EXPECT_EQ(fps->moveY, 0.0f) << c.what;
    EXPECT_FALSE(fps->sprintHold) << c.what;
}

// The sprint mark lies between the two middle cases: 0.85 of the range gives 1.7 and no sprint,
// 0.92 gives 1.84 and sprint.
INSTANTIATE_TEST_SUITE_P(
    Bridge, JoystickToRecord,
    ::testing::Values(StickCase{"at rest under the finger", {0, 0}, 0, 0, false},
                      StickCase{"full forward", {0, -130}, 0, 2, true},
                      StickCase{"full back", {0, 130}, 0, -2, true},
                      StickCase{"just under the sprint mark", {0, -0.85f * 130}, 0, 1.7f, false},
                      StickCase{"just over it", {0, -0.92f * 130}, 0, 1.84f, true},
                      StickCase{"half right", {65, 0}, 1, 0, false}),
    [](const ::testing::TestParamInfo<StickCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(ControlsTest, KeyboardAndJoystickDriveTheSameRecordTogether) {
    play(true);
    Vec2 centre = windowPos("Joystick");
    finger(0, TouchPhase::Began, centre);
    t.step();
    finger(0, TouchPhase::Moved, centre + Vec2(65, 0));
    input.keyDown(rm::Key::W);
    // Thirty frames give the key's axis time to reach its full value of 1.
    t.stepFrames(30);
    EXPECT_NEAR(fps->move().x, 1.0f, 1e-3f);
    EXPECT_NEAR(fps->move().y, 1.0f, 1e-3f);  // the key's axis, beside the bridge's 0
    input.keyUp(rm::Key::W);
    // The cursor is captured first, so that the motion counts as looking around and not as a
    // moving pointer.
    input.setCursorCaptured(true);
    input.mouseMotion(12, 0);  // the mouse looks while the stick is held
    t.step();
    EXPECT_GT(fps->look().x, 0.0f);
    // The stick's finger has not moved since, and its value must survive the mouse look.
    EXPECT_NEAR(fps->moveX, 1.0f, 1e-3f);
}

struct SensitivityCase {
    const char* what;
    float stored;  // < 0: nothing stored
    float expected;
};

class SensitivityClamp : public ControlsTest, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(SensitivityClamp, IsTheStoredSettingWithin0_2And1) {
    const SensitivityCase& c = GetParam();
    // A negative value leaves the key out, so the bridge falls back to 0.5. The setting has to be
    // stored before play, which creates the bridge that reads it.
    if (c.stored >= 0) prefs().setFloat("Sensitivity", c.stored);
    play(true);
    EXPECT_FLOAT_EQ(set.bridge->sensitivity, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Bridge, SensitivityClamp,
                         ::testing::Values(SensitivityCase{"too low", 0.1f, 0.2f}, SensitivityCase{"too high", 3.0f, 1.0f},
                                           SensitivityCase{"nothing stored", -1.0f, 0.5f},
                                           SensitivityCase{"within range", 0.7f, 0.7f}),
                         [](const ::testing::TestParamInfo<SensitivityCase>& i) { return "case" + std::to_string(i.index); });

// One call stores the setting and updates both the bridge, which serves fingers, and the player's
// own look. The second uses a wider scale: 0.9 gives 0.5 + 2.5 x 0.9 = 2.75.
TEST_F(ControlsTest, TheSensitivitySliderStoresAndReachesBothLookPaths) {
    play(true);
    set.bridge->onSensitivityValueChange(0.9f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Sensitivity", 0), 0.9f);
    EXPECT_FLOAT_EQ(set.bridge->sensitivity, 0.9f);
    EXPECT_FLOAT_EQ(look->sensitivity, 0.5f + 2.5f * 0.9f);
    // The lower limit also holds for a change during play: 0.05 becomes 0.2.
    set.bridge->onSensitivityValueChange(0.05f);
    EXPECT_FLOAT_EQ(set.bridge->sensitivity, 0.2f);
}

// A free finger (nowhere near a control) moving the same amount each frame.
class FreeLook : public ControlsTest {
public:
    // Keeps its value between calls, so a second moveEachFrame goes on from where the first one
    // ended.
    Vec2 free{640, 300};
    void moveEachFrame(Vec2 perFrame, int frames) {
        // The finger is not lifted at the end, so a test can read the look of the last frame and
        // then decide whether the finger rests, moves on or lifts.
        finger(3, TouchPhase::Began, free);
        t.step();
        for (int i = 0; i < frames; ++i) {
            free += perFrame;
            finger(3, TouchPhase::Moved, free);
            t.step();
        }
    }
};

// Movement in pixels is multiplied by 0.08 and by the sensitivity, here the 0.5 used when nothing
// is stored: 10 pixels a frame give 0.4. Movement of 0.05 pixels a frame counts as none.
TEST_F(FreeLook, HasADeadZoneAndScalesByTheSensitivity) {
    play(true);
    moveEachFrame({0.05f, 0.0f}, 3);
    EXPECT_EQ(fps->lookX, 0.0f);
    moveEachFrame({10.0f, 0.0f}, 3);
    // The value is that of one frame and does not add up: three frames of 10 pixels still read
    // 0.4.
    EXPECT_NEAR(fps->lookX, 10 * 0.08f * 0.5f, 1e-4f);
    EXPECT_EQ(fps->lookY, 0.0f);
    // A finger going up the screen looks up.
    moveEachFrame({0.0f, -10.0f}, 2);
    EXPECT_NEAR(fps->lookY, 10 * 0.08f * 0.5f, 1e-4f);
    EXPECT_EQ(fps->lookX, 0.0f);
}

TEST_F(FreeLook, StopsWhenTheFingerRestsOrLifts) {
    play(true);
    moveEachFrame({10.0f, 0.0f}, 2);
    ASSERT_GT(fps->lookX, 0.0f);
    t.step();  // no event: the finger rests (stationary)
    EXPECT_EQ(fps->lookX, 0.0f);
    moveEachFrame({10.0f, 0.0f}, 1);
    ASSERT_GT(fps->lookX, 0.0f);
    // Lifting is tested apart from resting, as the finger was moving in the frame before.
    finger(3, TouchPhase::Ended, free);
    t.step();
    EXPECT_EQ(fps->lookX, 0.0f);
    // The player turned meanwhile, and stops turning with the finger.
    float yaw = look->yaw();
    t.stepFrames(5);
    // An exact comparison: no remainder of the look may go on turning the player.
    EXPECT_EQ(look->yaw(), yaw);
}

TEST_F(FreeLook, OnlyTheFreeFingerLooksWhileAnotherRestsOnAButton) {
    play(true);
    // The button's finger comes down first, so the look cannot simply belong to the first touch in
    // the list.
    finger(0, TouchPhase::Began, windowPos("Fire"));  // first finger, on fire
    t.step();
    EXPECT_TRUE(fps->fireHold);
    moveEachFrame({-20.0f, 0.0f}, 2);
    // Finger 3 alone gives -20 x 0.08 x 0.5 = -0.8, and the other finger keeps firing meanwhile.
    EXPECT_NEAR(fps->lookX, -20 * 0.08f * 0.5f, 1e-4f);
    EXPECT_TRUE(fps->fireHold);
}

TEST_F(FreeLook, AFingerSlidingOnAButtonTurnsNothing) {
    play(true);
    Vec2 p = windowPos("Fire");
    finger(0, TouchPhase::Began, p);
    t.step();
    for (int i = 0; i < 3; ++i) {
        // Three moves make 24 pixels, well within the 85 units from the button's centre to its
        // edge.
        p.x += 8.0f;  // still on the 170-unit button
        finger(0, TouchPhase::Moved, p);
        t.step();
    }
    EXPECT_EQ(fps->lookX, 0.0f);
}

// With none stored, the press does nothing and the count stays 0 without going negative. With one,
// the press holds the throw and the release takes it from the store and updates the text.
TEST_F(ControlsTest, DynamiteThrowNeedsOneStored) {
    prefs().setInt("Grenades", 0);
    play(true);
    press("Grenade");
    EXPECT_FALSE(fps->grenadeHold);
    release("Grenade");
    EXPECT_EQ(prefs().getInt("Grenades", -1), 0);

    prefs().setInt("Grenades", 1);
    // A frame passes so that the text can pick up the count just written to the store.
    t.step();
    EXPECT_EQ(set.bridge->grenadeText->text, "1");
    press("Grenade");
    EXPECT_TRUE(fps->grenadeHold);
    release("Grenade");
    EXPECT_FALSE(fps->grenadeHold);
    EXPECT_EQ(prefs().getInt("Grenades", -1), 0);
    EXPECT_EQ(set.bridge->grenadeText->text, "0");
    // The throw itself takes time after the release, so the weapon's own count is read later than
    // the stored one.
    t.stepSeconds(0.6f);
    EXPECT_EQ(weapons->grenades, 0);  // the framework threw the one it had
}

struct PulseCase {
    const char* control;
    float lasts;
    // A pointer to a member lets one test body read a different flag of the input record for each
    // case.
    bool rm::FpsInput::*field;
};

class PressPulses : public ControlsTest, public ::testing::WithParamInterface<PulseCase> {};

// The press starts a pulse of fixed length that does not depend on the finger. For Reload the
// waits are 0.14 s and 0.04 s: the flag must last through the first and be down after the second.
TEST_P(PressPulses, LastTheirTime) {
    const PulseCase& c = GetParam();
    play(true);
    press(c.control);
    EXPECT_TRUE(fps->*c.field) << c.control;
    release(c.control);  // letting go early changes nothing
    t.stepSeconds(c.lasts - 0.06f);
    EXPECT_TRUE(fps->*c.field) << c.control;
    t.stepSeconds(0.04f);
    EXPECT_FALSE(fps->*c.field) << c.control;
}

INSTANTIATE_TEST_SUITE_P(Bridge, PressPulses,
                         ::testing::Values(PulseCase{"Reload", 0.2f, &rm::FpsInput::reloadPress},
                                           PulseCase{"NextGrenade", 0.1f, &rm::FpsInput::selectGrenadePress}),
                         [](const ::testing::TestParamInfo<PulseCase>& i) { return std::string(i.param.control); });

// Aim is a toggle: the first press turns it on, the second off. During a reload the button's press
// is ignored, so the zoom stays off.
TEST_F(ControlsTest, AimIsRefusedWhileTheGunReloads) {
    play(true);
    t.stepSeconds(0.6f);  // the start-up switch is over
    press("Aim");
    release("Aim");
    EXPECT_TRUE(fps->zoomHold);
    press("Aim");
    release("Aim");
    EXPECT_FALSE(fps->zoomHold);

    press("Fire");
    release("Fire");
    // The shot and the reload are both asserted, because without a running reload the refused
    // press below would prove nothing.
    ASSERT_GE(weapons->currentWeapon()->shotsFired(), 1);
    press("Reload");
    release("Reload");
    ASSERT_TRUE(aim->reloadInProgress());
    press("Aim");
    release("Aim");
    EXPECT_FALSE(fps->zoomHold);
    set.bridge->zoomBtnOnClick();  // the plain toggle does not ask
    EXPECT_TRUE(fps->zoomHold);
}

TEST_F(ControlsTest, FireHoldsAndGivesThePlayerAway) {
    play(true);
    // Set by hand so that the press has something to clear; releasing the button is not needed for
    // it.
    player->invisible = true;
    press("Fire");
    EXPECT_TRUE(fps->fireHold);
    EXPECT_FALSE(player->invisible);
    release("Fire");
    EXPECT_FALSE(fps->fireHold);
}

TEST_F(ControlsTest, CrouchAndJumpFollowTheFinger) {
    play(true);
    press("Crouch");
    // Jump gets a finger of its own, so both controls are held at once and each must answer to its
    // own release.
    press("Jump", 1);
    EXPECT_TRUE(fps->crouchHold);
    EXPECT_TRUE(fps->jumpPress);
    release("Crouch");
    release("Jump", 1);
    EXPECT_FALSE(fps->crouchHold);
    EXPECT_FALSE(fps->jumpPress);
}

// Walk stops at once on release, while Run drops the sprint at once but lets forward movement fall
// by 0.1 a frame.
TEST_F(ControlsTest, RunReleaseEasesForwardMovementOut) {
    play(false);  // standing: walk and run buttons, no joystick
    press("Walk");
    EXPECT_FLOAT_EQ(fps->moveY, 1.0f);
    release("Walk");
    EXPECT_FLOAT_EQ(fps->moveY, 0.0f);
    press("Run");
    EXPECT_TRUE(fps->sprintHold);
    EXPECT_FLOAT_EQ(fps->moveY, 1.0f);
    release("Run");
    EXPECT_FALSE(fps->sprintHold);
    // Steps of 5 x 0.02 a frame from the release on.
    float after = fps->moveY;
    EXPECT_LT(after, 1.0f);
    // At least 0.8 means that no more than two steps of 0.1 were taken by the time release
    // returns.
    EXPECT_GE(after, 0.8f - 1e-4f);
    t.stepSeconds(0.1f);
    // Five steps of 0.1 in 0.1 s take off 0.5.
    EXPECT_NEAR(fps->moveY, after - 0.5f, 1e-4f);
    t.stepSeconds(0.2f);
    // The easing ends at exactly 0 and does not run on into backward movement.
    EXPECT_EQ(fps->moveY, 0.0f);
    // Paused, the release stands still.
    press("Run");
    release("Run");
    t->time().setTimeScale(0.0f);
    // Read after time was stopped, so that whatever the release already took off is not counted.
    float held = fps->moveY;
    t.stepFrames(10);
    EXPECT_EQ(fps->moveY, held);
}

TEST_F(ControlsTest, APauseClickAndAHeadshot) {
    play(true);
    press("Pause");
    release("Pause");
    EXPECT_EQ(pauses, 1);
    rm::GameObject* effect = scene().createObject("HeadShot");
    // Hidden first, so that it can only be AddHeadShot that shows it.
    effect->setActive(false);
    set.bridge->headShotEffect = effect;
    set.bridge->AddHeadShot();
    EXPECT_TRUE(effect->activeSelf());
}

TEST_F(ControlsTest, DisablingTheBridgeStopsTheLook) {
    play(true);
    fps->lookX = 0.4f;
    fps->lookY = -0.2f;
    // The look fields are cleared by the call itself: no frame is stepped before they are read, so
    // nothing keeps turning the view once the bridge has stopped writing them.
    set.bridge->setEnabled(false);
    EXPECT_EQ(fps->lookX, 0.0f);
    EXPECT_EQ(fps->lookY, 0.0f);
}

// --- Where the controls show ---

TEST_F(ControlsTest, OnTheDesktopTheControlsHideUntilARealFingerTouches) {
    play(true, false);
    EXPECT_FALSE(set.visibility->shown());
    rm::Vec2 firePos = windowPos("Fire");
    // Hidden controls let pointers through: the mouse as a finger presses nothing.
    finger(rm::Touch::kMouseFingerId, TouchPhase::Began, firePos);
    t.step();
    EXPECT_FALSE(set.visibility->shown());
    EXPECT_FALSE(fps->fireHold);
    finger(rm::Touch::kMouseFingerId, TouchPhase::Ended, firePos);
    t.step();
    // Keyboard movement goes on meanwhile.
    input.keyDown(rm::Key::W);
    t.stepFrames(20);
    EXPECT_GT(fps->move().y, 0.5f);
    input.keyUp(rm::Key::W);

    // A real finger on an empty spot shows the controls without pressing one. It is lifted again
    // before Fire is tried.
    finger(2, TouchPhase::Began, {640, 300});
    t.step();
    EXPECT_TRUE(set.visibility->shown());
    finger(2, TouchPhase::Ended, {640, 300});
    t.step();
    press("Fire");
    EXPECT_TRUE(fps->fireHold);
    release("Fire");
    t.step();

    // Touch and mouse take turns: the real mouse moving hides them again,
    // a mouse's slight tremble does not.
    input.mouseMotion(1.0f, 1.0f);
    t.step();
    EXPECT_TRUE(set.visibility->shown());
    input.mouseMotion(40.0f, 0.0f);
    t.step();
    EXPECT_FALSE(set.visibility->shown());
    finger(4, TouchPhase::Began, {640, 300});
    t.step();
    EXPECT_TRUE(set.visibility->shown()) << "and a finger brings them back";
    finger(4, TouchPhase::Ended, {640, 300});
    t.step();
    // The finger has brought the controls back, so this click is a second way to hide them, with
    // no mouse movement involved.
    input.mouseButtonDown(rm::MouseButton::Left);
    t.step();
    input.mouseButtonUp(rm::MouseButton::Left);
    EXPECT_FALSE(set.visibility->shown()) << "so does a click";
}

// Switching the setting off while a button is held must release that button as well, since the
// hidden control can no longer receive the finger's release.
TEST_F(ControlsTest, TheSettingShowsTheControlsAndTurningItOffLetsGo) {
    play(true, false);
    EXPECT_FALSE(set.visibility->shown());
    TouchControlsVisibility::setForcedOn(true);
    t.step();
    EXPECT_TRUE(set.visibility->shown());
    EXPECT_TRUE(set.bridge->enabled());
    EXPECT_TRUE(DesktopSettings::current().onScreenControls) << "the one setting the settings panel writes";
    // Called directly with no finger behind it, so only hiding the controls can end the hold.
    set.bridge->onFireBtnDown();
    TouchControlsVisibility::setForcedOn(false);
    t.step();
    EXPECT_FALSE(set.visibility->shown());
    EXPECT_FALSE(fps->fireHold);
    EXPECT_FALSE(set.bridge->enabled());
}

// --- The drag panel look ---

TEST_F(ControlsTest, ALookPanelTurnsTheViewOnlyWhileDragged) {
    play(true);
    rm::GameObject* panel = scene().createObject("LookPanel", canvas);
    auto* rt = panel->addComponent<rm::RectTransform>();
    rt->sizeDelta = {400, 300};
    rt->anchoredPosition = {0, 0};
    // Fully transparent, so the panel is not seen but still receives the finger.
    panel->addComponent<rm::Image>()->color = rm::Color::clear();
    auto* lookInput = panel->addComponent<UI_LookInput>();
    // Read before any frame: the component has found the player's look by itself as soon as it was
    // added.
    EXPECT_EQ(lookInput->PlayerAim.get(), look);
    // In this mode the view may turn only while something allows it, and with no drag nothing
    // does.
    look->pointerMode = true;
    t.step();
    EXPECT_FALSE(look->lookAllowed);

    Vec2 p{640, 360};
    finger(5, TouchPhase::Began, p);
    t.step();
    float yaw = look->yaw();
    for (int i = 0; i < 3; ++i) {
        p.x += 30.0f;
        finger(5, TouchPhase::Moved, p);
        t.step();
    }
    EXPECT_TRUE(lookInput->canMouseLook);
    EXPECT_TRUE(look->lookAllowed);
    // Holds the movement of the last frame, 30, and not the 90 of the whole drag.
    EXPECT_FLOAT_EQ(lookInput->deltaOfPointer.x, 30.0f);
    EXPECT_GT(look->yaw(), yaw);
    // Lifting the finger takes the permission back, so the view is locked again until the next
    // drag.
    finger(5, TouchPhase::Ended, p);
    t.step();
    EXPECT_FALSE(lookInput->canMouseLook);
    EXPECT_FALSE(look->lookAllowed);
}

} // namespace
