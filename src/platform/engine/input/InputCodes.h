#pragma once
// The physical controls the input system knows, independent of SDL.
//
// Keys are physical positions (what SDL calls scancodes), so WASD stays where
// it is on any keyboard layout. Names are what scripts and the bindings file
// use; parsing ignores case and accepts a few common aliases ("Esc", "Enter",
// "Shift"). Gamepads follow the usual game-controller layout: A at the
// bottom of the face buttons, sticks -1..1 with y down, triggers 0..1.

#include <optional>
#include <string_view>

namespace rm {

enum class Key : int {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, Tab, Backspace, Space,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe,
    Grave, Comma, Period, Slash, CapsLock,
    Insert, Delete, Home, End, PageUp, PageDown,
    Right, Left, Down, Up,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7,
    Keypad8, Keypad9, KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply,
    KeypadDivide, KeypadPeriod,
    LeftCtrl, LeftShift, LeftAlt, LeftSuper, RightCtrl, RightShift, RightAlt,
    RightSuper,
    PrintScreen, ScrollLock, Pause, NumLock,
    Count
};

enum class MouseButton : int { Left = 0, Right, Middle, X1, X2, Count };

// Relative motion in pixels this frame and the wheel in ticks, all read
// positive right and up (the system flips the window's y-down motion).
enum class MouseAxis : int { X = 0, Y, Wheel, Count };

enum class GamepadButton : int {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick,
    LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr int kKeyCount = static_cast<int>(Key::Count);
constexpr int kMouseButtonCount = static_cast<int>(MouseButton::Count);
constexpr int kMouseAxisCount = static_cast<int>(MouseAxis::Count);
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
std::string_view mouseButtonName(MouseButton button);
std::optional<MouseButton> mouseButtonFromName(std::string_view name);
std::string_view mouseAxisName(MouseAxis axis);
std::optional<MouseAxis> mouseAxisFromName(std::string_view name);
std::string_view gamepadButtonName(GamepadButton button);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);
std::string_view gamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);

} // namespace rm
