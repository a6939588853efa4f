// Named buttons and axes read from keyboard, mouse and gamepad.
#include "platform/engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace rm {
namespace {

// Feeds device calls straight into an InputSystem, steps it with beginFrame, and checks what named
// buttons, axes and keys then read. Device state reaches those getters at the next beginFrame, so
// a test sets controls first, takes the snapshot, then reads. A parameterized suite runs one
// press, hold and release script over the default button bindings; the separate tests cover axis
// ramps, dead zones, mouse look, pointer capture and letting go of everything. The 0.1 s step
// keeps the sums easy: at sensitivity 3 a held key moves its axis by 0.3 a frame.
constexpr float kDt = 0.1f;

// One row of the suite: the name to read and a callback that puts one physical control down (true)
// or up (false). Hiding the device behind the callback lets the same test body drive keys, mouse
// buttons, pad buttons and triggers.
struct ButtonCase {
    const char* label;
    const char* name;
    std::function<void(InputSystem&, bool)> set;
    bool sampled = false;  // an analog control: read as it is at the snapshot
};

// The key is captured by value, so the callback stays valid after this helper has returned.
std::function<void(InputSystem&, bool)> key(Key k) {
    return [k](InputSystem& in, bool down) { down ? in.keyDown(k) : in.keyUp(k); };
}
std::function<void(InputSystem&, bool)> mouse(MouseButton b) {
    return [b](InputSystem& in, bool down) { down ? in.mouseButtonDown(b) : in.mouseButtonUp(b); };
}
// Acts on pad 0, the pad that the test body connects.
std::function<void(InputSystem&, bool)> pad(GamepadButton b) {
    return [b](InputSystem& in, bool down) { in.gamepadButton(0, b, down); };
}
// Uses the two ends of the range, 1.0 and 0.0, which lie well to either side of the hold
// threshold. The trigger test further down places that threshold between 0.3 and 0.7.
std::function<void(InputSystem&, bool)> trigger(GamepadAxis a) {
    return [a](InputSystem& in, bool down) { in.gamepadAxis(0, a, down ? 1.0f : 0.0f); };
}

// gtest puts this into the test's name, so each label must be unique and made of letters, digits
// and underscores. The input name alone would not do, since Jump has both a key row and a pad row.
std::string label(const testing::TestParamInfo<ButtonCase>& info) { return info.param.label; }

class ButtonFrames : public testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonFrames, PressHeldReleaseAcrossFrames) {
    const auto& c = GetParam();
    InputSystem in;
    in.setCursorCaptured(true);  // mouse buttons feed bindings only in play
    in.gamepadConnected(0);
    // An idle snapshot comes first, so the press below is a change from a known released state.
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getButton(c.name));

    c.set(in, true);
    EXPECT_FALSE(in.getButton(c.name)) << "nothing shows before the snapshot";
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getButton(c.name));
    EXPECT_TRUE(in.getButtonDown(c.name));
    EXPECT_FALSE(in.getButtonUp(c.name));

    // No event arrives in this frame: the held state carries over, but the down edge lasted just
    // one snapshot.
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getButton(c.name));
    EXPECT_FALSE(in.getButtonDown(c.name));

    c.set(in, false);
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getButton(c.name));
    EXPECT_TRUE(in.getButtonUp(c.name));

    // The up edge is as short as the down edge and is gone one frame later.
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getButtonUp(c.name));

    // Down and up between two frames is still one frame held. Triggers are
    // sampled, so only buttons and keys can do that.
    if (c.sampled) return;
    // Both events land before one snapshot. The press must not be lost, so this frame reads as
    // down and the release edge waits for the frame after.
    c.set(in, true);
    c.set(in, false);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getButtonDown(c.name));
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getButtonUp(c.name));
}

// Several names share a control or have several: LeftShift drives both Sprint and Fire2, while
// Fire1 answers to the left mouse button and the right trigger. The final true marks the trigger
// rows as sampled, so they skip the tap between two frames.
INSTANTIATE_TEST_SUITE_P(Defaults, ButtonFrames, testing::Values(
    ButtonCase{"Key_Jump", "Jump", key(Key::Space)},
    ButtonCase{"Key_Crouch", "Crouch", key(Key::C)},
    ButtonCase{"Key_Reload", "Reload", key(Key::R)},
    ButtonCase{"Key_ThrowGrenade", "ThrowGrenade", key(Key::G)},
    ButtonCase{"Key_SwitchWeapon", "SwitchWeapon", key(Key::Q)},
    ButtonCase{"Key_Melee", "Melee", key(Key::V)},
    ButtonCase{"Key_Sprint", "Sprint", key(Key::LeftShift)},
    ButtonCase{"Key_Fire2", "Fire2", key(Key::LeftShift)},
    ButtonCase{"Key_Submit", "Submit", key(Key::Return)},
    ButtonCase{"Key_Cancel", "Cancel", key(Key::Escape)},
    ButtonCase{"Mouse_Fire1", "Fire1", mouse(MouseButton::Left)},
    ButtonCase{"Mouse_Aim", "Aim", mouse(MouseButton::Right)},
    ButtonCase{"Pad_Jump", "Jump", pad(GamepadButton::A)},
    ButtonCase{"Pad_Crouch", "Crouch", pad(GamepadButton::B)},
    ButtonCase{"Pad_Reload", "Reload", pad(GamepadButton::X)},
    ButtonCase{"Pad_SwitchWeapon", "SwitchWeapon", pad(GamepadButton::Y)},
    ButtonCase{"Pad_ThrowGrenade", "ThrowGrenade", pad(GamepadButton::RightShoulder)},
    ButtonCase{"Pad_Melee", "Melee", pad(GamepadButton::LeftShoulder)},
    ButtonCase{"Pad_Sprint", "Sprint", pad(GamepadButton::LeftStick)},
    ButtonCase{"Pad_Fire1", "Fire1", trigger(GamepadAxis::RightTrigger), true},
    ButtonCase{"Pad_Aim", "Aim", trigger(GamepadAxis::LeftTrigger), true}), label);

TEST(NamedInput, EscapeKeyFromKeyboardAndGamepadStart) {
    InputSystem in;
    in.keyDown(Key::Escape);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    in.keyUp(Key::Escape);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getKeyUp(Key::Escape));

    // Start shows up as the Escape key itself, with the same held and down states as the keyboard.
    // No gamepadConnected call comes before it; the button event is enough.
    in.gamepadButton(0, GamepadButton::Start, true);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getKey(Key::Escape));
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getKey(Key::Escape));
    EXPECT_FALSE(in.getKeyDown(Key::Escape));
    in.gamepadDisconnected(0);  // a pad pulled out lets go of its buttons
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getKey(Key::Escape));
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
}

// Edges belong to the named button, not to the control behind it. Space already holds Jump when A
// joins, so there is no second down, and A still holds it when Space goes, so there is no up.
TEST(NamedInput, TwoSourcesOfOneButtonMakeOnePress) {
    InputSystem in;
    in.keyDown(Key::Space);
    in.beginFrame(kDt);
    in.gamepadButton(0, GamepadButton::A, true);
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getButtonDown("Jump"));
    in.keyUp(Key::Space);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getButton("Jump"));
    EXPECT_FALSE(in.getButtonUp("Jump"));
}

// An unknown name reads as false or 0 instead of failing, which looks the same as an idle input.
// hasInput is what tells the two apart.
TEST(NamedInput, UnknownNamesReadAsNothing) {
    InputSystem in;
    in.keyDown(Key::Space);
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getButton("jump"));  // names are exact
    EXPECT_EQ(in.getAxis("Nope"), 0.0f);
    EXPECT_FALSE(in.hasInput("Nope"));
    EXPECT_TRUE(in.hasInput("Mouse Y"));
}

TEST(AxisSmoothing, KeysRampAtSensitivityAndFallAtGravity) {
    InputSystem in;  // Horizontal: sensitivity 3, gravity 3, snap
    in.keyDown(Key::D);
    // Each frame adds 3 x 0.1 = 0.3. The fourth step would reach 1.2 and is clamped to 1.0, while
    // the raw value is at 1 from the first frame.
    const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float expected : rising) {
        in.beginFrame(kDt);
        EXPECT_NEAR(in.getAxis("Horizontal"), expected, 1e-5f);
        EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
    }
    in.keyUp(Key::D);
    // Gravity takes off 0.3 a frame from 1.0. The fourth step stops at 0 instead of overshooting
    // to -0.2.
    const float falling[] = {0.7f, 0.4f, 0.1f, 0.0f};
    for (float expected : falling) {
        in.beginFrame(kDt);
        EXPECT_NEAR(in.getAxis("Horizontal"), expected, 1e-5f);
        EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
    }
}

TEST(AxisSmoothing, ReversalSnapsThroughZero) {
    InputSystem in;
    in.keyDown(Key::D);
    // Four frames are enough to reach the clamp at 1.0; the fifth shows it stays there, which the
    // exact comparison below relies on.
    for (int i = 0; i < 5; ++i) in.beginFrame(kDt);
    ASSERT_EQ(in.getAxis("Horizontal"), 1.0f);
    in.keyUp(Key::D);
    in.keyDown(Key::A);
    in.beginFrame(kDt);
    // Snap drops the old 1.0 to 0 before this frame's step is taken, giving 0 - 0.3 = -0.3.
    // Without it the result would be 0.7, as in the next test.
    EXPECT_NEAR(in.getAxis("Horizontal"), -0.3f, 1e-5f);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), -1.0f);

    // Both directions at once cancel out.
    in.keyDown(Key::D);
    // A was never released, so its -1 and the +1 from D add up to 0.
    in.beginFrame(kDt);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
}

TEST(AxisSmoothing, WithoutSnapAReversalRampsThroughZero) {
    InputSystem in;
    // Defines an axis with the same rates as Horizontal but with snap off. Q carries a scale of
    // -1, which makes it the opposite direction of E.
    in.bindings().define({"Lean", {InputSource::key(Key::E), InputSource::key(Key::Q, -1)}, 3.0f, 3.0f, false, false});
    in.keyDown(Key::E);
    for (int i = 0; i < 5; ++i) in.beginFrame(kDt);
    in.keyUp(Key::E);
    in.keyDown(Key::Q);
    in.beginFrame(kDt);
    // One step back from full: 1.0 - 0.3 = 0.7, still on the E side although Q is the key held.
    EXPECT_NEAR(in.getAxis("Lean"), 0.7f, 1e-5f);
}

TEST(AxisSmoothing, SticksAreDeadZonedAndNotSmoothed) {
    InputSystem in;  // radial dead zone 0.2
    in.gamepadAxis(0, GamepadAxis::LeftX, 0.15f);
    in.beginFrame(kDt);
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);

    in.gamepadAxis(0, GamepadAxis::LeftX, 0.6f);
    in.beginFrame(kDt);
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.5f, 1e-5f);  // (0.6 - 0.2) / 0.8
    EXPECT_NEAR(in.getAxisRaw("Horizontal"), 0.5f, 1e-5f);

    in.gamepadAxis(0, GamepadAxis::LeftX, 0.0f);
    in.gamepadAxis(0, GamepadAxis::LeftY, -1.0f);  // stick up is forward
    in.beginFrame(kDt);
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    EXPECT_NEAR(in.getAxis("Vertical"), 1.0f, 1e-5f);

    // The dead zone is round: a diagonal just inside it reads nothing.
    in.gamepadAxis(0, GamepadAxis::LeftX, 0.13f);
    in.gamepadAxis(0, GamepadAxis::LeftY, 0.13f);
    // The length of (0.13, 0.13) is about 0.184, under the 0.2 radius. The zone is measured on
    // both stick axes together.
    in.beginFrame(kDt);
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
}

TEST(AxisSmoothing, TriggersReadAsAxesAndHoldPastTheThreshold) {
    InputSystem in;
    in.gamepadAxis(0, GamepadAxis::RightTrigger, 0.3f);
    in.beginFrame(kDt);
    // The trigger's value comes through unchanged, with no stick dead zone and no ramp, yet 0.3 is
    // too little to count as a held button.
    EXPECT_NEAR(in.getAxis("Fire1"), 0.3f, 1e-6f);
    EXPECT_FALSE(in.getButton("Fire1"));
    in.gamepadAxis(0, GamepadAxis::RightTrigger, 0.7f);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getButtonDown("Fire1"));
}

TEST(MouseLook, OneToOneDeltasWhileCapturedOnly) {
    InputSystem in;
    in.mouseMotion(10.0f, 0.0f);
    in.beginFrame(kDt);
    EXPECT_EQ(in.getAxis("Mouse X"), 0.0f) << "a free pointer does not look around";
    // The raw delta is still reported with a free pointer; only the named look axis is held at
    // zero.
    EXPECT_EQ(in.mouseDelta().x, 10.0f);

    in.setCursorCaptured(true);
    in.mouseMotion(7.0f, 2.0f);
    in.mouseMotion(3.0f, 3.0f);  // events of one frame add up
    in.beginFrame(kDt);
    EXPECT_NEAR(in.getAxis("Mouse X"), 1.0f, 1e-6f);   // 10 px x 0.1
    EXPECT_NEAR(in.getAxis("Mouse Y"), -0.5f, 1e-6f);  // moving down looks down
    EXPECT_EQ(in.getAxisRaw("Mouse X"), in.getAxis("Mouse X"));

    in.beginFrame(kDt);
    EXPECT_EQ(in.getAxis("Mouse X"), 0.0f) << "no smoothing tail";

    in.bindings().setMouseSensitivity(0.25f);
    in.bindings().setInvertY(true);
    in.mouseMotion(4.0f, 4.0f);
    in.beginFrame(kDt);
    // 4 px x 0.25 = 1.0. Without inversion Y would read -1.0 for the same downward move.
    EXPECT_NEAR(in.getAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_NEAR(in.getAxis("Mouse Y"), 1.0f, 1e-6f);
}

TEST(MouseLook, RightStickTurnsAtARate) {
    InputSystem in;
    in.gamepadAxis(0, GamepadAxis::RightX, 1.0f);
    in.gamepadAxis(0, GamepadAxis::RightY, -1.0f);
    in.beginFrame(kDt);
    // Full stick: 30 units a second; the dead zone rescales the diagonal.
    float expected = 30.0f * kDt * (1.0f / std::sqrt(2.0f));
    // A stick at (1, -1) has length 1.414. Limited to length 1, each axis keeps 0.707, so one
    // frame gives 30 x 0.1 x 0.707, about 2.12. Both are positive because stick up looks up.
    EXPECT_NEAR(in.getAxis("Mouse X"), expected, 1e-4f);
    EXPECT_NEAR(in.getAxis("Mouse Y"), expected, 1e-4f);
}

TEST(MouseLook, TheClickThatCapturesThePointerDoesNotFire) {
    InputSystem in;
    in.mouseButtonDown(MouseButton::Left);
    in.beginFrame(kDt);
    // The button is already down when capture begins, so it must be released and pressed again
    // before it can fire.
    in.setCursorCaptured(true);
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getButton("Fire1"));
    in.mouseButtonUp(MouseButton::Left);
    in.beginFrame(kDt);
    // Fire1 never read as held, so letting go of the button must not produce an up edge either.
    EXPECT_FALSE(in.getButtonUp("Fire1"));
    in.mouseButtonDown(MouseButton::Left);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.getButtonDown("Fire1"));
}

TEST(NamedInput, ReleaseAllLetsGoOfEverything) {
    InputSystem in;
    in.setCursorCaptured(true);
    in.keyDown(Key::W);
    in.mouseButtonDown(MouseButton::Left);
    in.gamepadButton(0, GamepadButton::A, true);
    in.touch(0, TouchPhase::Began, 5.0f, 5.0f);
    in.beginFrame(kDt);
    ASSERT_TRUE(in.getButton("Fire1"));
    // Held controls turn into ordinary releases at the next snapshot, so code waiting for an up
    // edge still gets it. The finger ends as Canceled, not Ended, which keeps it from being taken
    // for a finished tap.
    in.releaseAll();
    in.beginFrame(kDt);
    EXPECT_FALSE(in.getKey(Key::W));
    EXPECT_TRUE(in.getButtonUp("Fire1"));
    EXPECT_TRUE(in.getButtonUp("Jump"));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Canceled);
}

} // namespace
} // namespace rm
