// The scripted run's input commands.
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rm {
namespace {

// Sends text commands through a ScriptedInput and reads the outcome from the InputSystem it was
// built on. run returns an empty string when a command is accepted and a message when it is
// refused, so the tests compare with "" or look for part of the message. Accepted commands show up
// in the getters after the next beginFrame, just as device calls do. The rows of this struct hold
// a fragment rather than the full text, which leaves the rest of the wording free to change.
struct BadCommand {
    const char* command;
    const char* args;
    const char* error;  // a piece of the expected message
};

TEST(ScriptedInput, BadNamesAndValuesAreRefusedWithAReason) {
    // Row order matters for touch: every earlier "began" row is refused, so finger 1 is still up
    // when "moved" is tried. The nan row is there because a plain float parser would accept that
    // word.
    const BadCommand cases[] = {
        {"press", "", "expected an input name"},
        {"press", "Jmup", "no input named 'Jmup'"},
        {"release", "Nope", "no input named"},
        {"axis", "Horizontal", "expected NAME VALUE"},
        {"axis", "Horizontal fast", "'fast' is not a number"},
        {"axis", "Horizontal nan", "not a number"},
        {"axis", "Sideways 1", "no input named 'Sideways'"},
        {"key", "Escape", "expected KEYNAME down|up"},
        {"key", "Hyper down", "no key named 'Hyper'"},
        {"key", "Space pressed", "expected down or up"},
        {"touch", "1 began 10", "expected ID"},
        {"touch", "x began 10 10", "'x' is not a finger id"},
        {"touch", "1 wiggled 10 10", "'wiggled' is not a phase"},
        {"touch", "1 began 10 ten", "is not a position"},
        {"touch", "1 moved 10 10", "finger 1 is not down"},
        {"press", "pad:Z", "no gamepad button named 'Z'"},
        {"release", "pad:", "no gamepad button named ''"},
        {"axis", "padaxis:Wheel 1", "no gamepad axis named 'Wheel'"},
        {"axis", "padaxis:LeftX far", "'far' is not a number"},
        {"jump", "", "unknown input command"},
    };
    // One InputSystem serves all the rows, so anything a refused command left behind would still
    // be there at the end.
    InputSystem in;
    ScriptedInput s(in);
    for (const auto& c : cases) {
        std::string err = s.run(c.command, c.args);
        EXPECT_NE(err.find(c.error), std::string::npos) << c.command << " " << c.args << " -> " << err;
    }
    // A touch would appear only after a snapshot, so one is taken before checking that no refused
    // command put a finger down.
    in.beginFrame(0.02f);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(ScriptedInput, CommandsDriveTheSameStatesAsDevices) {
    InputSystem in;
    ScriptedInput s(in);
    EXPECT_EQ(s.run("press", "Jump"), "");
    EXPECT_EQ(s.run("axis", "Horizontal -0.5"), "");
    // The name itself holds a space, so the value has to be taken from the last word, not the
    // second.
    EXPECT_EQ(s.run("axis", "Mouse X 2.5"), "");
    // Key names have short forms: "esc" here and "Escape" further down reach the same key.
    EXPECT_EQ(s.run("key", "esc down"), "");
    EXPECT_EQ(s.run("touch", "3 began 10 20"), "");
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.getButtonDown("Jump"));
    // The scripted value is there in full after one frame. A held key would have ramped by only 3
    // x 0.02 = 0.06.
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -0.5f);
    // The pointer was never captured in this test, so a scripted look axis does not depend on
    // capture the way mouse motion does.
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 2.5f);
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 3);
    EXPECT_EQ(in.getTouch(0).position, glm::vec2(10.0f, 20.0f));

    EXPECT_EQ(s.run("release", "Jump"), "");
    EXPECT_EQ(s.run("axis", "Horizontal 0"), "");
    EXPECT_EQ(s.run("key", "Escape up"), "");
    EXPECT_EQ(s.run("touch", "3 stationary 10 20"), "");
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.getButtonUp("Jump"));
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);

    EXPECT_EQ(s.run("touch", "3 moved 30 20"), "");
    in.beginFrame(0.02f);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    // The finger went from x 10 to x 30, so the delta is (20, 0).
    EXPECT_EQ(in.getTouch(0).deltaPosition, glm::vec2(20.0f, 0.0f));
    // A second "began" is refused while the finger is down, and the refusal leaves the finger in
    // place: the "ended" that follows is accepted.
    EXPECT_EQ(s.run("touch", "3 began 1 1"), "touch: finger 3 is already down");
    EXPECT_EQ(s.run("touch", "3 ended 30 20"), "");
    in.beginFrame(0.02f);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
}

TEST(ScriptedInput, SplitWordsWithASpacedName) {
    InputSystem in;
    in.setCursorCaptured(true);
    ScriptedInput s(in);
    // This form takes arguments that are already split. The name is one element, so its space
    // needs no special handling.
    EXPECT_EQ(s.run("axis", std::vector<std::string>{"Mouse X", "-3"}), "");
    EXPECT_EQ(s.run("press", std::vector<std::string>{"Fire1"}), "");
    in.beginFrame(0.02f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), -3.0f);
    EXPECT_TRUE(in.getButton("Fire1"));
}

// handles is static, so a command word can be tested without an InputSystem or a ScriptedInput.
TEST(ScriptedInput, KnowsItsCommandWords) {
    for (const char* c : {"press", "release", "axis", "key", "touch"}) EXPECT_TRUE(ScriptedInput::handles(c));
    EXPECT_FALSE(ScriptedInput::handles("tap"));
}


TEST(ScriptedInput, PadButtonsAndSticksFeedAPadAsARealOneWould) {
    InputSystem in;
    ScriptedInput s(in);
    // The "pad:" prefix names a physical button instead of a binding, so one press reaches
    // everything bound to A: both Submit and Jump below.
    EXPECT_EQ(s.run("press", "pad:A"), "");
    EXPECT_EQ(s.run("press", "pad:dpaddown"), "") << "names ignore case, as in the bindings file";
    EXPECT_EQ(s.run("axis", "padaxis:LeftY 0.9"), "");
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.getGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(in.getButtonDown("Submit")) << "through the bindings, like a real pad's A";
    EXPECT_TRUE(in.getButton("Jump"));
    EXPECT_TRUE(in.getGamepadButton(GamepadButton::DPadDown));
    // The limit of 0.8 leaves room for either 0.9 as sent or (0.9 - 0.2) / 0.8 = 0.875 after the
    // dead zone.
    EXPECT_GT(in.getGamepadAxis(GamepadAxis::LeftY), 0.8f);
    EXPECT_LT(in.getAxisRaw("Vertical"), 0.0f) << "the stick down is backwards for the player";
    EXPECT_EQ(s.run("release", "pad:A"), "");
    EXPECT_EQ(s.run("axis", "padaxis:LeftY 0"), "");
    in.beginFrame(0.02f);
    EXPECT_FALSE(in.getGamepadButton(GamepadButton::A));
    EXPECT_TRUE(in.getButtonUp("Submit"));
    // Only A was released; a scripted pad button stays down across frames until its own release
    // command.
    EXPECT_TRUE(in.getGamepadButton(GamepadButton::DPadDown));
    EXPECT_FALSE(in.getGamepadButtonDown(GamepadButton::DPadDown)) << "held, not new";
    EXPECT_EQ(in.getGamepadAxis(GamepadAxis::LeftY), 0.0f);
    // A press and release between two frames still reads for one frame.
    s.run("press", "pad:Start");
    s.run("release", "pad:Start");
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.getKeyDown(Key::Escape)) << "Start is Escape's alias";
    // The release was held back one frame so that the press could be seen; now Escape is up.
    in.beginFrame(0.02f);
    EXPECT_FALSE(in.getKey(Key::Escape));
}

} // namespace
} // namespace rm
