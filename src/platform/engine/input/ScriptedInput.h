#pragma once
// The input commands of a scripted run and of tests, parsed from their
// argument text and fed to the input system like any other device:
//
//   press NAME                 a named button held
//   release NAME               ... and let go
//   press pad:BUTTON           a gamepad button (A, B, DPadUp, Start...)
//   release pad:BUTTON         held and let go on a pad of the script's own,
//                              exactly as a real pad feeds it
//   axis NAME VALUE            a named axis held at VALUE (0 lets go)
//   axis padaxis:AXIS VALUE    that pad's stick or trigger (LeftX, LeftY...)
//   key KEYNAME down|up        a physical key
//   touch ID began|moved|stationary|ended|canceled X Y   a finger, pixels
//
// Each returns an empty string on success, else one line saying what was
// wrong (unknown name, bad number, finger not down...); nothing is fed then.

#include <string>
#include <string_view>
#include <vector>

namespace rm {

class InputSystem;

class ScriptedInput {
public:
    // The script's own gamepad: no real pad has a negative id.
    static constexpr int kPad = -1;

    explicit ScriptedInput(InputSystem& input) : m_input(input) {}

    // True for the command words above.
    static bool handles(std::string_view command);
    // Runs one of them with the rest of its line.
    std::string run(std::string_view command, std::string_view args);
    // The same with the line already split into words (a quoted "Mouse X"
    // stays one word); the words are joined back with single spaces.
    std::string run(std::string_view command, const std::vector<std::string>& args);

    std::string press(std::string_view args);
    std::string release(std::string_view args);
    std::string axis(std::string_view args);
    std::string key(std::string_view args);
    std::string touch(std::string_view args);

private:
    InputSystem& m_input;
    std::string padButton(std::string_view command, std::string_view name, bool down);
};

} // namespace rm
