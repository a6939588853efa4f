/*
 * Feeds raw pad, key, mouse and touch input into a real input system and checks how the bridge
 * turns it into menu navigation. The bridge runs as an engine system, so input set by a test takes
 * effect on the next step. Tests then read the navigator's selection and highlight, or the click
 * counters filled by the button listeners. Selection and highlight are separate states: pointer
 * input hides the highlight but keeps the selection, while capturing the pointer drops both.
 */
#include "harness/TestEngine.h"
#include "platform/engine/app/InputUiBridge.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rm;

namespace {

// A column of ten buttons, "0" at the top, and a back button at the side,
// fed by a real input system through the bridge, at 50 frames a second.
class InputUiBridgeTest : public ::testing::Test {
protected:
    // Order matters here: the UI system is built from the engine, and the bridge from the input
    // and UI systems.
    TestEngine t;
    InputSystem input;
    UiSystem ui{t.engine()};
    InputUiBridge bridge{input, ui};
    GameObject* canvas = nullptr;
    std::vector<GameObject*> column;
    std::vector<int> clicks = std::vector<int>(10, 0);
    int backs = 0;

    void SetUp() override {
        input.attach(t.engine());
        t->addSystem(&bridge);
        t.loadScene("menu", [](SceneBuild&) {});
        canvas = t->createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>();
        for (int i = 0; i < 10; ++i) {
            // Buttons are 48 high and 64 apart, from y = 320 for "0" down to y = -256 for "9", so
            // neighbours do not overlap.
            GameObject* b = element(std::to_string(i), {0, 320 - 64 * i});
            b->addComponent<Button>()->onClick.addListener([this, i] { ++clicks[size_t(i)]; });
            column.push_back(b);
        }
        auto* back = element("Back", {-500, -320})->addComponent<Button>();
        // This flag makes Back the button that cancel input clicks, whichever button is selected.
        back->cancels = true;
        back->onClick.addListener([this] { ++backs; });
    }
    void TearDown() override {
        // Members are destroyed in reverse order, bridge and input before the engine, so both must
        // be unhooked while they still exist.
        t->removeSystem(&bridge);
        input.detach(t.engine());
    }
    GameObject* element(const std::string& name, Vec2 pos) {
        GameObject* o = t->createObject(name, canvas);
        auto* r = o->addComponent<RectTransform>();
        r->anchoredPosition = pos;
        r->sizeDelta = {200, 48};
        o->addComponent<Image>();
        return o;
    }
    UiNavigator& nav() { return ui.navigator(); }
    int index() {
        GameObject* s = nav().selected();
        for (size_t i = 0; i < column.size(); ++i)
            if (column[i] == s) return int(i);
        // -1 covers both no selection and a selection outside the column, such as Back.
        return -1;
    }
    void pad(GamepadButton b, bool down) { input.gamepadButton(0, b, down); }
    void tapPad(GamepadButton b) {
        // Press and release each get their own frame, so the press is seen as held for one frame
        // and the next tap counts as a new press.
        pad(b, true);
        t.step();
        pad(b, false);
        t.step();
    }
    void tapKey(Key k) {
        input.keyDown(k);
        t.step();
        input.keyUp(k);
        t.step();
    }
    // Highlight on, "0" selected, as after a first press.
    void ready() {
        // The first press only brings up the highlight on the top button; it does not move down to
        // "1".
        tapPad(GamepadButton::DPadDown);
        ASSERT_TRUE(nav().highlighted());
        ASSERT_EQ(index(), 0);
    }
};

TEST_F(InputUiBridgeTest, AHeldDirectionMovesOnceThenRepeatsOnRealTime) {
    ready();
    t->time().setTimeScale(0.0f);  // a paused game's menus still repeat
    pad(GamepadButton::DPadDown, true);
    t.step();
    EXPECT_EQ(index(), 1) << "at once";
    // At 50 frames a second: the first repeat after 0.4 s, then every 0.15 s.
    struct Mark {
        float seconds;
        int index;
    };
    // Time counts from the step that made the first move. Repeats are due at 0.40, 0.55, 0.70 and
    // 0.85 s, so each mark lies between two of them.
    float held = 0.0f;
    for (Mark m : {Mark{0.30f, 1}, Mark{0.50f, 2}, Mark{0.62f, 3}, Mark{0.76f, 4}, Mark{0.92f, 5}}) {
        // The margin absorbs rounding in the summed frame times, which could otherwise add a frame
        // before a mark.
        while (held < m.seconds - 1e-4f) {
            t.step();
            held += t.dt();
        }
        EXPECT_EQ(index(), m.index) << "held " << m.seconds << " s";
    }
    pad(GamepadButton::DPadDown, false);
    // 30 frames are 0.6 s, longer than the first repeat delay, so a repeat that survived the
    // release would show.
    t.stepFrames(30);
    EXPECT_EQ(index(), 5) << "let go: no more moves";
    tapPad(GamepadButton::DPadUp);
    EXPECT_EQ(index(), 4) << "a new press moves at once";
}

TEST_F(InputUiBridgeTest, TheStickPastItsDeadZoneAndTheArrowKeysMoveToo) {
    ready();
    input.gamepadAxis(0, GamepadAxis::LeftY, 0.45f);  // a nudge: past the dead zone, short of a press
    t.stepFrames(3);
    EXPECT_EQ(index(), 0);
    input.gamepadAxis(0, GamepadAxis::LeftY, 0.9f);  // y down
    t.step();
    EXPECT_EQ(index(), 1);
    input.gamepadAxis(0, GamepadAxis::LeftY, 0.0f);
    // Both axes are off centre, and the larger one decides: 0.95 left beats 0.3 down.
    input.gamepadAxis(0, GamepadAxis::LeftX, -0.95f);
    input.gamepadAxis(0, GamepadAxis::LeftY, 0.3f);  // mostly left
    t.step();
    input.gamepadAxis(0, GamepadAxis::LeftX, 0.0f);
    input.gamepadAxis(0, GamepadAxis::LeftY, 0.0f);
    t.step();
    EXPECT_EQ(nav().selected()->name(), "Back");
    tapKey(Key::Right);
    // Back is at y = -320, and "9" at y = -256 is the closest in height.
    EXPECT_EQ(index(), 9) << "from Back, right lands on the nearest of the column";
    tapKey(Key::Up);
    EXPECT_EQ(index(), 8);
}

TEST_F(InputUiBridgeTest, SubmitAndCancelComeFromThePadAndTheKeys) {
    ready();
    tapPad(GamepadButton::A);
    EXPECT_EQ(clicks[0], 1);
    tapKey(Key::Return);
    EXPECT_EQ(clicks[0], 2);
    tapPad(GamepadButton::B);
    EXPECT_EQ(backs, 1);
    tapKey(Key::Escape);
    EXPECT_EQ(backs, 2);
    tapPad(GamepadButton::Start);  // Escape's alias
    EXPECT_EQ(backs, 3);
    pad(GamepadButton::A, true);
    // 40 frames are 0.8 s, long enough for a held direction to have repeated; submit must not.
    t.stepFrames(40);
    pad(GamepadButton::A, false);
    t.step();
    EXPECT_EQ(clicks[0], 3) << "a held A presses once";
}

TEST_F(InputUiBridgeTest, NothingMovesWhileThePointerIsCaptured) {
    ready();
    input.setCursorCaptured(true);
    tapPad(GamepadButton::DPadDown);
    tapPad(GamepadButton::A);
    tapPad(GamepadButton::B);
    tapKey(Key::Down);
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(nav().highlighted());
    EXPECT_EQ(nav().selected(), nullptr) << "the menus' selection is dropped";
    input.setCursorCaptured(false);
    tapPad(GamepadButton::A);
    EXPECT_EQ(clicks[0], 0) << "the first press after play only shows the highlight";
    // Capture dropped the selection, so the press that shows the highlight starts again from the
    // top.
    EXPECT_EQ(index(), 0);
    tapPad(GamepadButton::DPadDown);
    EXPECT_EQ(index(), 1);
}

TEST_F(InputUiBridgeTest, TheMouseOrAFingerHidesTheHighlightAndTheNextPressOnlyShowsIt) {
    ready();
    input.mouseMotion(5.0f, 0.0f);
    t.step();
    EXPECT_FALSE(nav().highlighted());
    tapPad(GamepadButton::A);
    // The press after the mouse moved is used up by showing the highlight again, so the click
    // count stays at 0.
    EXPECT_EQ(clicks[0], 0) << "nothing unseen is pressed";
    EXPECT_TRUE(nav().highlighted());
    tapPad(GamepadButton::DPadDown);
    EXPECT_EQ(index(), 1);

    input.touch(3, TouchPhase::Began, 20.0f, 20.0f);
    t.step();
    EXPECT_FALSE(nav().highlighted());
    input.touch(3, TouchPhase::Ended, 20.0f, 20.0f);
    t.step();
    // The finger has already been lifted for a frame, and this press only restores the highlight,
    // which is why the index stays at 1.
    tapPad(GamepadButton::DPadDown);
    EXPECT_TRUE(nav().highlighted());
    EXPECT_EQ(index(), 1) << "the selection outlived the finger";
}

TEST_F(InputUiBridgeTest, APanelThatChangesUnderTheSelectionHandsItToTheNewDefault) {
    ready();
    // This second listener switches off the very button being clicked, so the selection becomes
    // invalid in the middle of a press.
    column[0]->getComponent<Button>()->onClick.addListener([this] {
        for (int i = 0; i < 5; ++i) column[size_t(i)]->setActive(false);
    });
    tapPad(GamepadButton::A);
    t.step();
    EXPECT_EQ(index(), 5) << "the next frame's refresh picks the new top";
    EXPECT_TRUE(nav().highlighted());
    for (GameObject* b : column) b->setActive(false);
    canvas->findChild("Back")->setActive(false);
    t.step();
    // With no active button left there is nothing to fall back to, so selection and highlight both
    // go.
    EXPECT_EQ(nav().selected(), nullptr);
    EXPECT_FALSE(nav().highlighted()) << "nothing to show";
}

} // namespace
