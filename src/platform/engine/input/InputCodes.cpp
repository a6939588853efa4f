/*
 * Translates between the control enums and their names. An enum value is the index into its name
 * table, so printing is a bounds-checked array read and parsing is a scan whose hit position is
 * cast back to the enum. Keys have a second table of aliases, which is used for parsing only.
 */
#include "platform/engine/input/InputCodes.h"

#include <array>
#include <cctype>

namespace rm {
namespace {

// Indexed by the enum values; the static_asserts keep them in step.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Return", "Tab", "Backspace", "Space",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Apostrophe",
    "Grave", "Comma", "Period", "Slash", "CapsLock",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "Right", "Left", "Down", "Up",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7",
    "Keypad8", "Keypad9", "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply",
    "KeypadDivide", "KeypadPeriod",
    "LeftCtrl", "LeftShift", "LeftAlt", "LeftSuper", "RightCtrl", "RightShift", "RightAlt",
    "RightSuper",
    "PrintScreen", "ScrollLock", "Pause", "NumLock",
};
// A std::array filled with too few names compiles and leaves empty views at the end, so a
// forgotten key name shows up here. The check does not notice two names that are swapped.
static_assert(kKeyNames.back() == "NumLock");

// An extra spelling for a key. Since keyName reads the main table, an alias is not printed back:
// "Shift" parses to Key::LeftShift and prints as "LeftShift", and "Digit5" prints as "5".
struct Alias {
    std::string_view name;
    Key key;
};
constexpr Alias kKeyAliases[] = {
    {"Esc", Key::Escape},         {"Enter", Key::Return},       {"Shift", Key::LeftShift},
    {"Ctrl", Key::LeftCtrl},      {"Control", Key::LeftCtrl},   {"Alt", Key::LeftAlt},
    {"LShift", Key::LeftShift},   {"RShift", Key::RightShift},  {"LCtrl", Key::LeftCtrl},
    {"RCtrl", Key::RightCtrl},    {"LAlt", Key::LeftAlt},       {"RAlt", Key::RightAlt},
    {"UpArrow", Key::Up},         {"DownArrow", Key::Down},     {"LeftArrow", Key::Left},
    {"RightArrow", Key::Right},   {"Digit0", Key::Digit0},      {"Digit1", Key::Digit1},
    {"Digit2", Key::Digit2},      {"Digit3", Key::Digit3},      {"Digit4", Key::Digit4},
    {"Digit5", Key::Digit5},      {"Digit6", Key::Digit6},      {"Digit7", Key::Digit7},
    {"Digit8", Key::Digit8},      {"Digit9", Key::Digit9},
};

// Names are unique only within one table: "Left" is also a key, and "X" is a key, a mouse axis and
// a gamepad button. A caller has to know the kind of control before it looks up a name.
constexpr std::array<std::string_view, kMouseButtonCount> kMouseButtonNames = {"Left", "Right", "Middle", "X1", "X2"};
constexpr std::array<std::string_view, kMouseAxisCount> kMouseAxisNames = {"X", "Y", "Wheel"};
constexpr std::array<std::string_view, kGamepadButtonCount> kGamepadButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
    "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};
constexpr std::array<std::string_view, kGamepadAxisCount> kGamepadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

// The sizes are compared first, which keeps b[i] in range. The casts matter because std::tolower
// is undefined for negative values, and a plain char above 127 can be negative.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns the first match at or after `first`, ignoring case. The position becomes the enum value,
// so reordering a table without its enum makes names resolve to the wrong control.
template <class E, size_t N>
std::optional<E> lookup(const std::array<std::string_view, N>& names, std::string_view name, size_t first = 0) {
    for (size_t i = first; i < N; ++i)
        if (sameName(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

// A value outside the table, such as -1 or the enum's Count, reads as "Unknown". The views point
// at string literals and stay valid for the whole run.
template <size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int i) {
    return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view{"Unknown"};
}

} // namespace

std::string_view keyName(Key key) { return nameAt(kKeyNames, static_cast<int>(key)); }

std::optional<Key> keyFromName(std::string_view name) {
    // "Unknown" is not a key anyone can press.
    if (auto k = lookup<Key>(kKeyNames, name, 1)) return k;
    // Aliases come second, so a name in the main table wins over an alias with the same spelling.
    for (const auto& a : kKeyAliases)
        if (sameName(a.name, name)) return a.key;
    return std::nullopt;
}

std::string_view mouseButtonName(MouseButton b) { return nameAt(kMouseButtonNames, static_cast<int>(b)); }
// Unlike keys, the other enums have a real control at 0, so their lookups start there: "left"
// gives MouseButton::Left, which is 0.
std::optional<MouseButton> mouseButtonFromName(std::string_view n) { return lookup<MouseButton>(kMouseButtonNames, n); }
std::string_view mouseAxisName(MouseAxis a) { return nameAt(kMouseAxisNames, static_cast<int>(a)); }
std::optional<MouseAxis> mouseAxisFromName(std::string_view n) { return lookup<MouseAxis>(kMouseAxisNames, n); }
std::string_view gamepadButtonName(GamepadButton b) { return nameAt(kGamepadButtonNames, static_cast<int>(b)); }
std::optional<GamepadButton> gamepadButtonFromName(std::string_view n) { return lookup<GamepadButton>(kGamepadButtonNames, n); }
std::string_view gamepadAxisName(GamepadAxis a) { return nameAt(kGamepadAxisNames, static_cast<int>(a)); }
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view n) { return lookup<GamepadAxis>(kGamepadAxisNames, n); }

} // namespace rm
