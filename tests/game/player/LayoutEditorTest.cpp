/*
 * Drives the on-screen control layout editor with fingers, sliders and buttons, and compares the
 * three places that hold a layout: the live controls, the editor's copies and the stored
 * preferences. LayoutTest gives short access to all three and a drag helper; DragLock and
 * ScaledLayout reuse them with a table of drags and with a larger window. The accessors read
 * `set`, which play replaces, so each test calls play before using them. Stored keys are made of
 * the control's index, a field and the layout name, as in "1positionXWalking", so the order of the
 * controls is part of the stored format.
 */
#include "ControlsFixture.h"

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"

using rm::TouchPhase;
using rm::Vec2;

namespace {

class LayoutTest : public ControlsTest {
public:
    // At 1280 x 720 one window pixel equals one canvas unit, so the tests can add a drag straight
    // to an anchored position. ScaledLayout covers the other case.
    explicit LayoutTest(int w = 1280, int h = 720) : ControlsTest(w, h) {}

    rm::RectTransform* liveRect(const std::string& c) { return rm::RectTransform::of(*set.find(c)->live); }
    rm::RectTransform* copyRect(const std::string& c) { return rm::RectTransform::of(*set.find(c)->copy); }
    rm::Image* liveImage(const std::string& c) { return set.find(c)->live->getComponent<rm::Image>(); }
    // The order of a copy's children matters here: child 0 is the selection frame, child 1 the
    // handle that carries the image and takes the finger.
    rm::Image* copyImage(const std::string& c) { return set.find(c)->copy->children()[1]->getComponent<rm::Image>(); }
    rm::GameObject* frame(const std::string& c) { return set.find(c)->copy->children()[0]; }
    // A missing key reads as -99, a value no test expects, so it fails the check instead of
    // passing as 0.
    float stored(const std::string& key) { return prefs().getFloat(key, -99.0f); }
    // Works because find returns a pointer into set.controls. The result is the number at the
    // front of the stored keys: 1 for Fire in the walking set.
    int index(const std::string& c) { return int(set.find(c) - set.controls.data()); }

    // A finger on the copy's handle, moved `by` window pixels in four steps.
    void drag(const std::string& c, Vec2 by) {
        Vec2 p = windowPos(set.find(c)->copy->children()[1]);
        finger(7, TouchPhase::Began, p);
        t.step();
        for (int i = 0; i < 4; ++i) {
            // A drag of {40, -40} becomes four moves of {10, -10}, each followed by a frame so
            // that the editor handles them one by one.
            p += by / 4.0f;
            finger(7, TouchPhase::Moved, p);
            t.step();
        }
        // The finger lifts where the last move left it, so the release adds no movement of its
        // own.
        finger(7, TouchPhase::Ended, p);
        t.step();
    }
    // A failed assertion here leaves only tap, not the test that called it, so the checks after
    // the call still run.
    void tap(rm::Button* b) { ASSERT_TRUE(ui->events().tap(&b->gameObject())); }
};

TEST_F(LayoutTest, TheFirstStartStoresTheDefaultsAndALoadRestoresThem) {
    play(true);
    // The default of -1 comes back, which means the key was not written at all, not that it holds
    // 0.
    EXPECT_EQ(prefs().getInt("IsPositionChangedWalking", -1), -1);  // a reset does not mark the layout saved
    EXPECT_EQ(UICustomization::Instance, set.customization);
    // Pins index 0 to the joystick, as the "0..." keys below are read as its own and the "1..."
    // keys as Fire's.
    ASSERT_EQ(set.controls.front().name, "Joystick");
    EXPECT_FLOAT_EQ(stored("0positionXWalking"), 220.0f);
    EXPECT_FLOAT_EQ(stored("0positionYWalking"), 230.0f);
    EXPECT_FLOAT_EQ(stored("1positionXWalking"), -150.0f);
    EXPECT_FLOAT_EQ(stored("1scaleZWalking"), 1.0f);
    EXPECT_FLOAT_EQ(stored("1TransparencyWalking"), 1.0f);
    EXPECT_FALSE(prefs().hasKey("1positionXStanding"));

    // Position, scale and opacity are all spoiled on the live control, so the load has to write
    // each of them back from the store.
    liveRect("Fire")->anchoredPosition = {3, 4};
    liveRect("Fire")->transform().setLocalScale({2, 2, 2});
    liveImage("Fire")->color.a = 0.2f;
    set.customization->LoadDataFromPrefs("Walking");
    EXPECT_EQ(liveRect("Fire")->anchoredPosition, Vec2(-150, 210));
    EXPECT_EQ(liveRect("Fire")->transform().localScale(), rm::Vec3(1.0f));
    EXPECT_FLOAT_EQ(liveImage("Fire")->color.a, 1.0f);
}

// Follows one edit through its whole life: open, pick, drag, resize, save, then a new level that
// loads it. Until the save only the copy changes; the save writes the live control and the store
// together.
TEST_F(LayoutTest, EditingPausesAndSavingAppliesTheCopiesAndStoresThem) {
    play(true);
    ASSERT_TRUE(ControlSets::openEditor());
    EXPECT_TRUE(set.editor->activeSelf());
    EXPECT_FALSE(set.playerControls->activeSelf());
    EXPECT_EQ(t->time().timeScale(), 0.0f);
    // Nothing picked yet: the bars read the size and opacity the controls have.
    EXPECT_FLOAT_EQ(set.sizeSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(set.transparencySlider->value(), 1.0f);

    // Press selects, a drag moves the copy with the selection frame up.
    Vec2 p = windowPos(set.find("Fire")->copy->children()[1]);
    // A press without any movement is enough to pick the control, which the index shows before the
    // first move arrives.
    finger(7, TouchPhase::Began, p);
    t.step();
    EXPECT_EQ(set.customization->index, index("Fire"));
    EXPECT_FLOAT_EQ(set.sizeSlider->value(), 1.0f);
    // Window y runs down while anchored y runs up, so (-60, -40) takes Fire from (-150, 210) to
    // (-210, 250).
    finger(7, TouchPhase::Moved, p + Vec2(-60, -40));
    t.step();
    EXPECT_TRUE(frame("Fire")->activeSelf());
    finger(7, TouchPhase::Ended, p + Vec2(-60, -40));
    t.step();
    EXPECT_FALSE(frame("Fire")->activeSelf());
    EXPECT_EQ(copyRect("Fire")->anchoredPosition, Vec2(-210, 250));
    EXPECT_EQ(set.find("Fire")->copy->siblingIndex(), int(set.editor->children().size()) - 1);  // in front

    // The sliders act on the picked control, and Fire stays picked after the finger has lifted.
    set.sizeSlider->setValue(1.3f);
    set.transparencySlider->setValue(0.5f);
    EXPECT_FLOAT_EQ(copyRect("Fire")->transform().localScale().y, 1.3f);
    EXPECT_FLOAT_EQ(copyImage("Fire")->color.a, 0.5f);
    EXPECT_EQ(liveRect("Fire")->anchoredPosition, Vec2(-150, 210));  // live controls wait for the save

    tap(set.saveButton);
    EXPECT_EQ(t->time().timeScale(), 1.0f);
    EXPECT_FALSE(set.editor->activeSelf());
    EXPECT_TRUE(set.playerControls->activeSelf());
    EXPECT_EQ(liveRect("Fire")->anchoredPosition, Vec2(-210, 250));
    EXPECT_FLOAT_EQ(liveRect("Fire")->transform().localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(liveImage("Fire")->color.a, 0.5f);
    EXPECT_EQ(prefs().getInt("IsPositionChangedWalking", 0), 1);
    EXPECT_FLOAT_EQ(stored("1positionXWalking"), -210.0f);
    EXPECT_FLOAT_EQ(stored("1positionYWalking"), 250.0f);
    EXPECT_FLOAT_EQ(stored("1scaleXWalking"), 1.3f);
    EXPECT_FLOAT_EQ(stored("1TransparencyWalking"), 0.5f);

    // The next level's editor keeps it; the level controller's load applies it.
    t.restartPrefs();
    ControlSets::installHooks(t.engine());
    // Keeps the old set, as the next play overwrites `set`. Its customization pointer is only
    // compared with the new one, never followed.
    ControlSet first = set;
    play(true);
    EXPECT_NE(set.customization, first.customization);
    EXPECT_FLOAT_EQ(stored("1positionXWalking"), -210.0f);  // not reset at creation
    // Until this load the checks look at the store alone: the saved flag of 1 kept the new editor
    // from writing its defaults over -210.
    MissionServices::of(t.engine()).loadControlLayout("Walking");
    EXPECT_EQ(liveRect("Fire")->anchoredPosition, Vec2(-210, 250));
    EXPECT_FLOAT_EQ(liveRect("Fire")->transform().localScale().z, 1.3f);
    EXPECT_FLOAT_EQ(liveImage("Fire")->color.a, 0.5f);
    EXPECT_EQ(copyRect("Fire")->anchoredPosition, Vec2(-210, 250));
}

// Leaving by the exit button undoes only the drag. The copy returns from (-295, 240) to (-335,
// 200) but keeps size 0.7 and opacity 0.4, while the live control and the store still hold 1.
TEST_F(LayoutTest, ExitPutsCopiesBackButKeepsTheirSizeAndTransparency) {
    play(true);
    ControlSets::openEditor();
    drag("Aim", {40, -40});
    ASSERT_EQ(copyRect("Aim")->anchoredPosition, Vec2(-295, 240));
    set.sizeSlider->setValue(0.7f);
    set.transparencySlider->setValue(0.4f);
    tap(set.exitButton);
    EXPECT_EQ(t->time().timeScale(), 1.0f);
    EXPECT_TRUE(set.playerControls->activeSelf());
    EXPECT_EQ(copyRect("Aim")->anchoredPosition, Vec2(-335, 200));
    EXPECT_FLOAT_EQ(copyRect("Aim")->transform().localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(copyImage("Aim")->color.a, 0.4f);
    EXPECT_FLOAT_EQ(liveRect("Aim")->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(stored("2TransparencyWalking"), 1.0f);
    EXPECT_EQ(prefs().getInt("IsPositionChangedWalking", 0), 0);
}

// The changed layout is saved first, so that the live control and the store also differ from the
// defaults and the reset has something to undo in all three places.
TEST_F(LayoutTest, ResetPutsEverythingBackAndStoresIt) {
    play(true);
    ControlSets::openEditor();
    drag("Reload", {-100, 100});
    set.sizeSlider->setValue(1.4f);
    set.transparencySlider->setValue(0.3f);
    tap(set.saveButton);
    ASSERT_FLOAT_EQ(stored("3scaleXWalking"), 1.4f);
    // The save closed the editor, so it has to be opened again before its reset button is used.
    ControlSets::openEditor();
    tap(set.resetButton);
    // Reload was edited, Fire and Joystick were not: the edited control must return and the others
    // must keep their defaults.
    for (const char* c : {"Reload", "Fire", "Joystick"}) {
        const auto* ctl = set.find(c);
        // The expected position comes from the customization's own defaults. This relies on
        // uiButtons having the same order as set.controls, since one index serves both.
        Vec2 def(set.customization->uiButtons[size_t(index(c))].vectorPosition.x,
                 set.customization->uiButtons[size_t(index(c))].vectorPosition.y);
        EXPECT_EQ(liveRect(c)->anchoredPosition, def) << c;
        EXPECT_EQ(copyRect(c)->anchoredPosition, def) << c;
        EXPECT_EQ(ctl->copy->transform().localScale(), rm::Vec3(1.0f)) << c;
        EXPECT_FLOAT_EQ(liveImage(c)->color.a, 1.0f) << c;
        EXPECT_FLOAT_EQ(copyImage(c)->color.a, 1.0f) << c;
    }
    EXPECT_FLOAT_EQ(stored("3positionXWalking"), -150.0f);
    EXPECT_FLOAT_EQ(stored("3scaleXWalking"), 1.0f);
    EXPECT_FLOAT_EQ(stored("3TransparencyWalking"), 1.0f);
    EXPECT_EQ(prefs().getInt("IsPositionChangedWalking", 0), 1);  // unchanged by a reset
    EXPECT_EQ(t->time().timeScale(), 0.0f);                         // still editing
}

struct LockCase {
    const char* control;
    Vec2 drag;  // window pixels, y down
    float expectedY;
};

class DragLock : public LayoutTest, public ::testing::WithParamInterface<LockCase> {};

// The lock limits only how low a copy may go; x always follows the finger in full. Fire starts at
// 210, so 400 down would end at -190 but stops at 190, while 100 up gives 310.
TEST_P(DragLock, LockedCopiesStopAt190) {
    const LockCase& c = GetParam();
    play(true);
    ControlSets::openEditor();
    float x0 = copyRect(c.control)->anchoredPosition.x;
    drag(c.control, c.drag);
    EXPECT_FLOAT_EQ(copyRect(c.control)->anchoredPosition.y, c.expectedY) << c.control;
    EXPECT_FLOAT_EQ(copyRect(c.control)->anchoredPosition.x, x0 + c.drag.x) << c.control;
}

// Cases are named by number because Fire appears twice and test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Layout, DragLock,
    ::testing::Values(LockCase{"Joystick", {0, 120}, 190},    // locked, dragged down: stops
                      LockCase{"Fire", {40, 400}, 190},        // locked, far down
                      LockCase{"Fire", {0, -100}, 310},        // locked, up: free
                      LockCase{"SwitchGun", {0, 400}, 145},    // unlocked: anywhere
                      LockCase{"Pause", {-40, 80}, -205}),     // unlocked, top-anchored
    [](const ::testing::TestParamInfo<LockCase>& i) { return "case" + std::to_string(i.index); });

class ScaledLayout : public LayoutTest {
public:
    ScaledLayout() : LayoutTest(2560, 1440) {}
};

TEST_F(ScaledLayout, AFingerMovesCopiesInCanvasUnits) {
    play(true);
    ControlSets::openEditor();
    // The window is twice as wide and high as in the other tests, so 100 pixels are 50 canvas
    // units: -150 becomes -100.
    drag("SwitchGun", {100, 0});
    EXPECT_FLOAT_EQ(copyRect("SwitchGun")->anchoredPosition.x, -150.0f + 50.0f);
}

TEST_F(LayoutTest, ALoadTintsTheLiveControlsOnlyAndASaveStoresTheCopies) {
    play(true);
    // Written straight to the store, behind the editor's back, so that the stored opacity and the
    // copy's differ.
    prefs().setFloat("1TransparencyWalking", 0.3f);
    set.customization->LoadDataFromPrefs("Walking");
    EXPECT_FLOAT_EQ(liveImage("Fire")->color.a, 0.3f);
    EXPECT_FLOAT_EQ(copyImage("Fire")->color.a, 1.0f);
    ControlSets::openEditor();
    // The save takes its values from the copies, so the copy's opacity of 1 replaces the 0.3 just
    // loaded, both in the store and on the live control.
    tap(set.saveButton);
    EXPECT_FLOAT_EQ(stored("1TransparencyWalking"), 1.0f);
    EXPECT_FLOAT_EQ(liveImage("Fire")->color.a, 1.0f);
}

// A key that is not there is read as 0 and no default steps in, so an unknown layout name moves
// the controls to 0, shrinks the copies to nothing and makes the images fully transparent.
TEST_F(LayoutTest, ALayoutNeverStoredLoadsAsNothing) {
    play(true);
    set.customization->LoadDataFromPrefs("Nowhere");
    for (const auto& c : set.controls) {
        EXPECT_EQ(rm::RectTransform::of(*c.live)->anchoredPosition, Vec2(0)) << c.name;
        EXPECT_EQ(c.copy->transform().localScale(), rm::Vec3(0.0f)) << c.name;
        EXPECT_FLOAT_EQ(c.live->getComponent<rm::Image>()->color.a, 0.0f) << c.name;
    }
}

TEST_F(LayoutTest, EachSetHasItsOwnLayoutAndTheLastActivatedEditorLoads) {
    ControlSets::installHooks(t.engine());
    // Kept by value, since the second play replaces `set` and both sets are needed at the end.
    ControlSet standing = play(false);
    EXPECT_FLOAT_EQ(stored("0positionXStanding"), -150.0f);  // fire leads the standing list
    EXPECT_FLOAT_EQ(stored("7positionXStanding"), 150.0f);   // walk
    // Both stored layouts now differ from what the controls show. The load must change the walking
    // set to 500 and leave the standing one at -150, not at its stored -400.
    prefs().setFloat("0positionXStanding", -400.0f);
    prefs().setFloat("0positionXWalking", 500.0f);
    prefs().setInt("IsPositionChangedWalking", 1);  // or creation would reset it
    ControlSet walking = play(true);
    MissionServices::of(t.engine()).loadControlLayout("Walking");
    EXPECT_FLOAT_EQ(rm::RectTransform::of(*walking.controls[0].live)->anchoredPosition.x, 500.0f);
    EXPECT_FLOAT_EQ(rm::RectTransform::of(*standing.controls[0].live)->anchoredPosition.x, -150.0f);
    walking.root->setActive(false);
    EXPECT_FALSE(ControlSets::openEditor());  // the instance is the walking editor, now hidden
    EXPECT_EQ(t->time().timeScale(), 1.0f);
}

} // namespace
