#pragma once
// The map from named inputs to physical controls, plus the few numbers that
// tune how they read (mouse sensitivity, stick dead zone, ...).
//
// The defaults are the desktop layout players expect: WASD and the arrows to
// move, mouse look, left button fire, right button aim, Shift run, and a
// gamepad with the left stick to move, the right stick to look and the
// triggers to fire and aim. Settings change entries, reset one or all of
// them, and store the table as a JSON string. Reading a stored table never
// fails hard: what cannot be read keeps its default and the first fault is
// returned as text (and logged once).
//
// Key aliases let a gamepad button act as a key for code that asks for the
// key itself: Start is Escape by default.

#include "platform/engine/input/InputBinding.h"

#include <string>
#include <string_view>
#include <vector>

namespace rm {

struct KeyAlias {
    Key key = Key::Unknown;
    InputSource source;
    bool operator==(const KeyAlias&) const = default;
};

class BindingTable {
public:
    // The named inputs every table has, in this order.
    static const std::vector<std::string_view>& standardNames();
    static BindingTable defaults();

    const std::vector<InputBinding>& bindings() const { return m_bindings; }
    const InputBinding* find(std::string_view name) const;
    // -1 when there is no input of that name.
    int indexOf(std::string_view name) const;

    // Settings side. Each returns false when the name is unknown.
    bool setSources(std::string_view name, std::vector<InputSource> sources);
    bool addSource(std::string_view name, InputSource source);
    bool removeSource(std::string_view name, const InputSource& source);
    bool resetBinding(std::string_view name);
    void resetToDefaults() { *this = defaults(); }
    // Adds a named input of the game's own, or replaces one; names are never
    // removed, so indices stay valid for the life of the table.
    void define(InputBinding binding);

    const std::vector<KeyAlias>& keyAliases() const { return m_keyAliases; }
    void setKeyAliases(std::vector<KeyAlias> aliases) { m_keyAliases = std::move(aliases); }

    // Look-axis units per pixel of mouse motion.
    float mouseSensitivity() const { return m_mouseSensitivity; }
    void setMouseSensitivity(float s);
    // Flips "Mouse Y" for every source.
    bool invertY() const { return m_invertY; }
    void setInvertY(bool on) { m_invertY = on; }
    // Radial dead zone of both sticks, 0..0.95.
    float stickDeadZone() const { return m_stickDeadZone; }
    void setStickDeadZone(float d);
    // An analog source at or past this value holds its button (triggers).
    float pressThreshold() const { return m_pressThreshold; }
    void setPressThreshold(float t);
    // Look-axis units a second at full stick on a delta input.
    float gamepadLookSpeed() const { return m_gamepadLookSpeed; }
    void setGamepadLookSpeed(float s);

    std::string toJson() const;
    // Starts from the defaults and applies what `text` holds. Returns an
    // empty string when all of it was read, else the first fault.
    std::string fromJson(std::string_view text);

    bool operator==(const BindingTable&) const = default;

private:
    InputBinding* findMutable(std::string_view name);

    std::vector<InputBinding> m_bindings;
    std::vector<KeyAlias> m_keyAliases;
    float m_mouseSensitivity = 0.1f;
    bool m_invertY = false;
    float m_stickDeadZone = 0.2f;
    float m_pressThreshold = 0.5f;
    float m_gamepadLookSpeed = 30.0f;
};

} // namespace rm
