/*
 * Plays fingers on an on-screen joystick and reads back its value, its held state and the knob's
 * place. JoystickScene builds canvas, base, knob and stick; the tests send pointer events in
 * screen pixels around the centre, while the stick works in canvas units. With UI compatibility
 * on, an event acts as soon as it is sent. With it off, the stick reads the pointers in its own
 * update, so those tests run a step before they expect a change.
 */
#include "platform/engine/ui/UiTestScene.h"
#include "platform/touchkit/TouchJoystick.h"
#include "platform/touchkit/TouchKit.h"

#include <gtest/gtest.h>

using namespace rm;
using rmtest::UiTestScene;

namespace {

// A 200x200 base (range 100 units) in the middle of the screen, with a knob.
struct JoystickScene : UiTestScene {
    explicit JoystickScene(int w = 1280, int h = 720) : UiTestScene(w, h) {}
    // Members are initialised in the order they are declared: canvas, base, knob, then the stick
    // that uses both. Moving one up would hand it a pointer not yet set.
    GameObject* c = canvas();
    GameObject* base = element(c, "base", {0, 0}, {200, 200});
    GameObject* knobObject = element(base, "knob", {0, 0}, {80, 80});
    TouchJoystick* stick = [this] {
        auto* j = base->addComponent<TouchJoystick>();
        j->knob = RectTransform::of(*knobObject);
        return j;
    }();
    // In pixels, as pointer events are, so it holds for any screen size.
    Vec2 centre() const { return ui->screenSize() * 0.5f; }
};

// The expected value is pixels / 100, cut to length 1 when the finger is further out.
struct MoveCase {
    const char* what;
    Vec2 pixels;  // from the centre, on a 1280x720 screen
    Vec2 expected;
};

class JoystickValues : public ::testing::TestWithParam<MoveCase> {};

TEST_P(JoystickValues, FollowTheFingerWithinTheRange) {
    JoystickScene s;
    const MoveCase& c = GetParam();
    // Pressed slightly off centre on purpose: the value is measured from the base's centre, not
    // from where the finger came down.
    s.events().pointerDown(0, s.centre() + Vec2(1, 1));
    s.events().pointerMove(0, s.centre() + c.pixels);
    EXPECT_NEAR(s.stick->horizontal(), c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(s.stick->vertical(), c.expected.y, 1e-4f) << c.what;
    // The knob shows the limited value times the range of 100 units, so it stops at the edge when
    // the finger goes on.
    EXPECT_NEAR(RectTransform::of(*s.knobObject)->anchoredPosition.x, c.expected.x * 100, 1e-2f) << c.what;
    EXPECT_NEAR(RectTransform::of(*s.knobObject)->anchoredPosition.y, c.expected.y * 100, 1e-2f) << c.what;
}

// (500, 500) is about 707 long and shrinks to (0.707, 0.707), not to (1, 1). At -700 the finger is
// even beyond the screen's left edge, 640 from the centre, and still steers. The cases are named
// by index because test names can't hold the spaces and commas of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    TouchKit, JoystickValues,
    ::testing::Values(MoveCase{"half right", {50, 0}, {0.5f, 0}},
                      MoveCase{"a few pixels, under the drag threshold", {3, -4}, {0.03f, -0.04f}},
                      MoveCase{"full forward, past the edge", {0, 300}, {0, 1}},
                      MoveCase{"full back", {0, -100}, {0, -1}},
                      MoveCase{"far diagonal stays on the unit circle", {500, 500}, {0.70710678f, 0.70710678f}},
                      MoveCase{"dragged off the base entirely", {-700, 0}, {-1, 0}}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return "case" + std::to_string(i.index); });

TEST(TouchJoystick, ReturnsToRestOnRelease) {
    JoystickScene s;
    s.events().pointerDown(4, s.centre() + Vec2(60, 0));
    EXPECT_TRUE(s.stick->held());
    EXPECT_FLOAT_EQ(s.stick->horizontal(), 0.6f);
    // Released further out than it was pressed; that last position must not be left behind as a
    // value.
    s.events().pointerUp(4, s.centre() + Vec2(90, 0));
    EXPECT_FALSE(s.stick->held());
    EXPECT_EQ(s.stick->value(), Vec2(0));
    EXPECT_EQ(RectTransform::of(*s.knobObject)->anchoredPosition, Vec2(0));
}

TEST(TouchJoystick, WorksInCanvasUnitsOnAScaledScreen) {
    JoystickScene s(2560, 1440);  // factor 2: 100 pixels are 50 units
    s.events().pointerDown(0, s.centre() + Vec2(100, 0));
    EXPECT_FLOAT_EQ(s.stick->horizontal(), 0.5f);
}

TEST(TouchJoystick, IgnoresFingersOutsideTheBaseAndASecondFinger) {
    JoystickScene s;
    // The base reaches 100 from the centre, so 150 misses it and finger 0 holds nothing.
    s.events().pointerDown(0, s.centre() + Vec2(150, 0));
    EXPECT_FALSE(s.stick->held());
    s.events().pointerDown(1, s.centre() + Vec2(0, 50));
    // Finger 1 owns the stick by now. If finger 2 could steer, horizontal would read -0.9, and its
    // release would let go of the stick.
    s.events().pointerDown(2, s.centre() + Vec2(-50, 0));
    s.events().pointerMove(2, s.centre() + Vec2(-90, 0));
    EXPECT_EQ(s.stick->pointerId(), 1);
    EXPECT_FLOAT_EQ(s.stick->vertical(), 0.5f);
    EXPECT_FLOAT_EQ(s.stick->horizontal(), 0.0f);
    s.events().pointerUp(2, s.centre());
    EXPECT_TRUE(s.stick->held());
}

TEST(TouchJoystick, DisablingLetsGo) {
    JoystickScene s;
    s.events().pointerDown(0, s.centre() + Vec2(0, 80));
    // No pointerUp is sent: switching the stick off has to clear the 0.8 by itself.
    s.stick->setEnabled(false);
    EXPECT_EQ(s.stick->value(), Vec2(0));
    EXPECT_FALSE(s.stick->held());
}

TEST(TouchKitCompatibility, OnUsesUiEventsAndIsCoveredByPanelsAbove) {
    JoystickScene s;
    // Made after the base under the same canvas, so it lies on top and takes the press that would
    // otherwise hit the stick.
    s.element(s.c, "cover", {0, 0}, {400, 400});
    s.events().pointerDown(0, s.centre() + Vec2(50, 0));
    s.t.step();
    EXPECT_FALSE(s.stick->held());
}

TEST(TouchKitCompatibility, OffReadsThePointersDirectly) {
    JoystickScene s;
    TouchKit::of(s.t.engine()).setUiCompatibility(false);
    s.element(s.c, "cover", {0, 0}, {400, 400});  // the UI above no longer matters
    s.events().pointerDown(0, s.centre() + Vec2(0, -50));
    // Pointers are read during the update, so press, move and release each need a frame before
    // they show.
    s.t.step();
    EXPECT_TRUE(s.stick->held());
    EXPECT_FLOAT_EQ(s.stick->vertical(), -0.5f);
    s.events().pointerMove(0, s.centre() + Vec2(0, 80));
    s.t.step();
    EXPECT_FLOAT_EQ(s.stick->vertical(), 0.8f);
    s.events().pointerUp(0, s.centre());
    s.t.step();
    EXPECT_FALSE(s.stick->held());
    EXPECT_EQ(s.stick->value(), Vec2(0));
}

TEST(TouchKitCompatibility, OffIgnoresUiEventsAndResetsBetweenTests) {
    JoystickScene s;
    // The switch belongs to the engine, and each scene has its own, so turning it off in one test
    // doesn't reach the next.
    EXPECT_TRUE(TouchKit::of(s.t.engine()).uiCompatibility());  // a fresh engine starts with the switch on
    TouchKit::of(s.t.engine()).setUiCompatibility(false);
    s.events().pointerDown(0, s.centre() + Vec2(50, 0));
    EXPECT_FALSE(s.stick->held());  // no event reaction until its own update
}

} // namespace
