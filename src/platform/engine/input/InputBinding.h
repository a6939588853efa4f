#pragma once
// One named input ("Jump", "Horizontal", "Mouse X") and the physical
// controls that feed it.
//
// Each source is a key, mouse button, mouse axis, gamepad button or gamepad
// axis with a scale: +1 pushes the axis positive, -1 negative (A on
// "Horizontal", stick up on "Vertical"). Digital sources are smoothed toward
// their target at `sensitivity` units a second and fall back at `gravity`
// (snapping through zero on a reversal when `snap` is set); analog sources
// (sticks, triggers, mouse motion) are read as they are. A `delta` input is
// an amount per frame for looking around: mouse motion in pixels times the
// mouse sensitivity, and sticks or keys as a rate times the frame time.
//
// Sources print and parse as short strings ("key:Space", "-key:A",
// "mouse:Left", "mouseaxis:X", "pad:A", "-padaxis:LeftY") so the bindings
// file stays readable and editable by hand.

#include "platform/engine/input/InputCodes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

struct InputSource {
    enum class Kind { Key, MouseButton, MouseAxis, GamepadButton, GamepadAxis };

    Kind kind = Kind::Key;
    int code = 0;
    float scale = 1.0f;

    static InputSource key(rm::Key k, float scale = 1.0f) { return {Kind::Key, static_cast<int>(k), scale}; }
    static InputSource mouse(rm::MouseButton b, float scale = 1.0f) { return {Kind::MouseButton, static_cast<int>(b), scale}; }
    static InputSource mouseAxis(rm::MouseAxis a, float scale = 1.0f) { return {Kind::MouseAxis, static_cast<int>(a), scale}; }
    static InputSource pad(rm::GamepadButton b, float scale = 1.0f) { return {Kind::GamepadButton, static_cast<int>(b), scale}; }
    static InputSource padAxis(rm::GamepadAxis a, float scale = 1.0f) { return {Kind::GamepadAxis, static_cast<int>(a), scale}; }

    bool digital() const { return kind == Kind::Key || kind == Kind::MouseButton || kind == Kind::GamepadButton; }

    std::string toString() const;
    // Accepts what toString writes; nullopt for anything else.
    static std::optional<InputSource> parse(std::string_view text);

    bool operator==(const InputSource&) const = default;
};

struct InputBinding {
    std::string name;
    std::vector<InputSource> sources;
    // Units a second; the values of a typical digital movement axis.
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    bool snap = true;
    bool delta = false;

    bool operator==(const InputBinding&) const = default;
};

} // namespace rm
