/*
 * Holds the named input bindings with the table-wide tuning values, and carries them to and from
 * JSON. makeDefaults is the single source of the shipped bindings: it fills a new table, restores
 * a reset binding and supplies the standard names. fromJson starts from those defaults and lays
 * the text over them piece by piece, reporting bad parts through fault. The table-wide numbers
 * pass through the same clamping setters whether code or a file sets them.
 */
#include "platform/engine/input/BindingTable.h"
#include "platform/engine/core/JsonReader.h"

#include "platform/engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace rm {
namespace {

using S = InputSource;
using json = nlohmann::ordered_json;

// Buttons follow their controls at once; the values mainstream engines ship.
constexpr float kButtonRate = 1000.0f;

// Leaves gravity, sensitivity, snap and delta as InputBinding has them; look and button start from
// this and override some.
InputBinding axis(std::string name, std::vector<InputSource> sources) {
    InputBinding b;
    b.name = std::move(name);
    b.sources = std::move(sources);
    return b;
}

InputBinding look(std::string name, std::vector<InputSource> sources) {
    InputBinding b = axis(std::move(name), std::move(sources));
    b.delta = true;
    b.snap = false;
    return b;
}

InputBinding button(std::string name, std::vector<InputSource> sources) {
    InputBinding b = axis(std::move(name), std::move(sources));
    b.gravity = kButtonRate;
    b.sensitivity = kButtonRate;
    b.snap = false;
    return b;
}

// Built afresh on each call, so callers may move entries out. A control can serve several
// bindings: Escape is in both Cancel and Pause, Left Shift in both Fire2 and Sprint, so rebinding
// one leaves the other as it was.
std::vector<InputBinding> makeDefaults() {
    return {
        axis("Horizontal", {S::key(Key::D), S::key(Key::A, -1), S::key(Key::Right), S::key(Key::Left, -1),
                            S::padAxis(GamepadAxis::LeftX), S::pad(GamepadButton::DPadRight),
                            S::pad(GamepadButton::DPadLeft, -1)}),
        // Stick y reads down; forward is up.
        axis("Vertical", {S::key(Key::W), S::key(Key::S, -1), S::key(Key::Up), S::key(Key::Down, -1),
                          S::padAxis(GamepadAxis::LeftY, -1), S::pad(GamepadButton::DPadUp),
                          S::pad(GamepadButton::DPadDown, -1)}),
        look("Mouse X", {S::mouseAxis(MouseAxis::X), S::padAxis(GamepadAxis::RightX)}),
        look("Mouse Y", {S::mouseAxis(MouseAxis::Y), S::padAxis(GamepadAxis::RightY, -1)}),
        look("Mouse ScrollWheel", {S::mouseAxis(MouseAxis::Wheel)}),
        button("Crouch", {S::key(Key::C), S::pad(GamepadButton::B)}),
        button("Jump", {S::key(Key::Space), S::pad(GamepadButton::A)}),
        button("Fire1", {S::mouse(MouseButton::Left), S::padAxis(GamepadAxis::RightTrigger)}),
        // "Fire2" is what the kit player body runs on. On the right button it
        // would turn every forward aim into a run (and the guns refuse to aim
        // while running), so it sits with Sprint on Shift.
        button("Fire2", {S::key(Key::LeftShift), S::pad(GamepadButton::LeftStick)}),
        button("Aim", {S::mouse(MouseButton::Right), S::padAxis(GamepadAxis::LeftTrigger)}),
        button("Reload", {S::key(Key::R), S::pad(GamepadButton::X)}),
        button("ThrowGrenade", {S::key(Key::G), S::pad(GamepadButton::RightShoulder)}),
        button("Melee", {S::key(Key::V), S::pad(GamepadButton::LeftShoulder)}),
        button("Sprint", {S::key(Key::LeftShift), S::pad(GamepadButton::LeftStick)}),
        button("SwitchWeapon", {S::key(Key::Q), S::pad(GamepadButton::Y)}),
        button("Use", {S::key(Key::E), S::pad(GamepadButton::RightStick)}),
        button("Submit", {S::key(Key::Return), S::key(Key::KeypadEnter), S::pad(GamepadButton::A)}),
        button("Cancel", {S::key(Key::Escape), S::pad(GamepadButton::B)}),
        // Pausing a level.
        button("Pause", {S::key(Key::Escape), S::pad(GamepadButton::Start)}),
    };
}

bool finite(float v) { return std::isfinite(v); }

// Each distinct text is logged once, but only the first fault of a load is kept in `first`, which
// fromJson returns.
void fault(std::string& first, std::string text) {
    Log::once(LogLevel::Warning, "bindings: " + text, "bindings: " + text + "; keeping the default");
    if (first.empty()) first = std::move(text);
}

// Reads a number member into `out` when present and sane.
void readFloat(const json& obj, const char* key, const std::string& where, std::string& first,
               const std::function<void(float)>& apply) {
    // A missing member is no fault: the value stays as it was, as it does after a member of the
    // wrong type.
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        fault(first, where + "." + key + ": expected a number");
        return;
    }
    apply(static_cast<float>(it->get<double>()));
}

void readBool(const json& obj, const char* key, const std::string& where, std::string& first, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_boolean()) {
        fault(first, where + "." + key + ": expected true or false");
        return;
    }
    out = it->get<bool>();
}

// Sources listed as strings; unreadable entries are skipped, not fatal.
std::optional<std::vector<InputSource>> readSources(const json& value, const std::string& where, std::string& first) {
    // Nullopt leaves the caller's sources alone, while an empty array gives an empty list that
    // replaces them, so a file can unbind an input.
    if (!value.is_array()) {
        fault(first, where + ": expected an array of sources");
        return std::nullopt;
    }
    std::vector<InputSource> out;
    for (size_t i = 0; i < value.size(); ++i) {
        const auto& v = value[i];
        // Stays empty both for an entry that is not a string and for a string that does not parse,
        // so one check covers the two.
        std::optional<InputSource> s;
        if (v.is_string()) s = InputSource::parse(v.get<std::string>());
        if (!s) {
            fault(first, fmt::format("{}[{}]: expected a source such as \"key:Space\"", where, i));
            continue;
        }
        out.push_back(*s);
    }
    return out;
}

} // namespace

const std::vector<std::string_view>& BindingTable::standardNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        // The views point into these strings, so the bindings must be static as well and last as
        // long as the list.
        static const auto defs = makeDefaults();
        for (const auto& b : defs) n.push_back(b.name);
        return n;
    }();
    return names;
}

BindingTable BindingTable::defaults() {
    BindingTable t;
    t.m_bindings = makeDefaults();
    t.m_keyAliases = {{Key::Escape, S::pad(GamepadButton::Start)}};
    return t;
}

const InputBinding* BindingTable::find(std::string_view name) const {
    for (const auto& b : m_bindings)
        if (b.name == name) return &b;
    return nullptr;
}

InputBinding* BindingTable::findMutable(std::string_view name) {
    // Casting const away is sound because this method is not const, so the table itself can be
    // changed.
    return const_cast<InputBinding*>(std::as_const(*this).find(name));
}

// The editing methods here replace in place or append, so an index holds until fromJson rebuilds
// the table.
int BindingTable::indexOf(std::string_view name) const {
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].name == name) return static_cast<int>(i);
    return -1;
}

bool BindingTable::setSources(std::string_view name, std::vector<InputSource> sources) {
    auto* b = findMutable(name);
    if (!b) return false;
    b->sources = std::move(sources);
    return true;
}

bool BindingTable::addSource(std::string_view name, InputSource source) {
    auto* b = findMutable(name);
    if (!b) return false;
    // A source already listed is not added twice, yet the result is still true: it tells whether
    // the binding exists, not whether anything changed. removeSource answers the same way.
    if (std::find(b->sources.begin(), b->sources.end(), source) == b->sources.end()) b->sources.push_back(source);
    return true;
}

bool BindingTable::removeSource(std::string_view name, const InputSource& source) {
    auto* b = findMutable(name);
    if (!b) return false;
    std::erase(b->sources, source);
    return true;
}

bool BindingTable::resetBinding(std::string_view name) {
    auto* b = findMutable(name);
    if (!b) return false;
    // The whole binding goes back, with its rates and flags, not just its sources.
    for (auto& d : makeDefaults())
        if (d.name == name) {
            *b = std::move(d);
            return true;
        }
    // One of the game's own: no default to go back to, so it reads nothing.
    b->sources.clear();
    return true;
}

void BindingTable::define(InputBinding binding) {
    // A known name keeps its place, and with it its index and its position in the saved file; a
    // new one goes last.
    if (auto* b = findMutable(binding.name)) *b = std::move(binding);
    else m_bindings.push_back(std::move(binding));
}

void BindingTable::setMouseSensitivity(float s) {
    // The finite check comes first because clamp lets NaN through. A value of 0 becomes 0.001, so
    // the mouse is never switched off entirely.
    if (finite(s)) m_mouseSensitivity = std::clamp(s, 0.001f, 100.0f);
}

void BindingTable::setStickDeadZone(float d) {
    // The cap below 1 leaves some of the stick's travel outside the zone.
    if (finite(d)) m_stickDeadZone = std::clamp(d, 0.0f, 0.95f);
}

void BindingTable::setPressThreshold(float t) {
    if (finite(t)) m_pressThreshold = std::clamp(t, 0.05f, 1.0f);
}

void BindingTable::setGamepadLookSpeed(float s) {
    if (finite(s)) m_gamepadLookSpeed = std::clamp(s, 0.0f, 10000.0f);
}

std::string BindingTable::toJson() const {
    json root;
    root["version"] = 1;
    root["mouseSensitivity"] = m_mouseSensitivity;
    root["invertY"] = m_invertY;
    root["stickDeadZone"] = m_stickDeadZone;
    root["pressThreshold"] = m_pressThreshold;
    root["gamepadLookSpeed"] = m_gamepadLookSpeed;
    // Made an object explicitly: a default json value is null, which fromJson would refuse if the
    // table had no bindings.
    json inputs = json::object();
    for (const auto& b : m_bindings) {
        json e;
        // An input without sources is written as [], which reads back as unbound; leaving the
        // member out would bring its default sources back.
        json sources = json::array();
        for (const auto& s : b.sources) sources.push_back(s.toString());
        e["sources"] = std::move(sources);
        e["gravity"] = b.gravity;
        e["sensitivity"] = b.sensitivity;
        e["snap"] = b.snap;
        e["delta"] = b.delta;
        inputs[b.name] = std::move(e);
    }
    root["inputs"] = std::move(inputs);
    json aliases = json::object();
    for (const auto& a : m_keyAliases) {
        auto name = std::string(keyName(a.key));
        // Aliases that share a key are gathered in one array: Escape with Start and Escape with B
        // become a single entry of two sources.
        if (!aliases.contains(name)) aliases[name] = json::array();
        aliases[name].push_back(a.source.toString());
    }
    root["keyAliases"] = std::move(aliases);
    return root.dump(2);
}

// Replaces the whole table, so earlier changes are lost even when the text cannot be read; the
// defaults then remain. Returns the first fault, or an empty string when there was none.
std::string BindingTable::fromJson(std::string_view text) {
    *this = defaults();
    std::string first;
    // Checked for size and depth first; read in order, as written.
    nlohmann::json checked;
    std::string error;
    if (!JsonReader::parse(text, checked, error)) {
        fault(first, error);
        return first;
    }
    // Parsed again because nlohmann::json sorts its members, while the ordered type keeps the
    // file's order, which decides where new inputs land in the table. The last argument makes a
    // failure give a discarded value instead of an exception.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fault(first, "not a JSON object");
        return first;
    }

    // Out-of-range numbers are clamped without a fault: 500 is taken as 100. The "$" stands for
    // the document root in messages, as in "$.mouseSensitivity: expected a number".
    readFloat(root, "mouseSensitivity", "$", first, [&](float v) { setMouseSensitivity(v); });
    readBool(root, "invertY", "$", first, m_invertY);
    readFloat(root, "stickDeadZone", "$", first, [&](float v) { setStickDeadZone(v); });
    readFloat(root, "pressThreshold", "$", first, [&](float v) { setPressThreshold(v); });
    readFloat(root, "gamepadLookSpeed", "$", first, [&](float v) { setGamepadLookSpeed(v); });

    if (auto it = root.find("inputs"); it != root.end()) {
        if (!it->is_object()) fault(first, "$.inputs: expected an object");
        else
            for (const auto& [name, entry] : it->items()) {
                std::string where = "$.inputs." + name;
                if (!entry.is_object()) {
                    fault(first, where + ": expected an object");
                    continue;
                }
                // Works on a copy that starts from the existing binding, so an entry may give just
                // what differs: "Jump" with only gravity 3 keeps Space, pad A and its sensitivity
                // of 1000. An unknown name starts from a plain InputBinding and becomes a new
                // input.
                InputBinding b;
                if (const auto* existing = find(name)) b = *existing;
                else b.name = name;
                // A readable list replaces the sources rather than adding to them.
                if (auto s = entry.find("sources"); s != entry.end())
                    if (auto sources = readSources(*s, where + ".sources", first)) b.sources = std::move(*sources);
                // Negative rates are raised to 0 without a fault.
                readFloat(entry, "gravity", where, first, [&](float v) { b.gravity = std::max(v, 0.0f); });
                readFloat(entry, "sensitivity", where, first, [&](float v) { b.sensitivity = std::max(v, 0.0f); });
                readBool(entry, "snap", where, first, b.snap);
                readBool(entry, "delta", where, first, b.delta);
                // Stored even when some members were at fault, so the good ones still count.
                define(std::move(b));
            }
    }

    if (auto it = root.find("keyAliases"); it != root.end()) {
        if (!it->is_object()) fault(first, "$.keyAliases: expected an object");
        else {
            // Gathered apart from the table, so the default aliases do not mix with those of the
            // file.
            std::vector<KeyAlias> aliases;
            for (const auto& [name, list] : it->items()) {
                auto key = keyFromName(name);
                if (!key) {
                    fault(first, "$.keyAliases." + name + ": expected a key name");
                    continue;
                }
                if (auto sources = readSources(list, "$.keyAliases." + name, first))
                    for (const auto& s : *sources) aliases.push_back({*key, s});
            }
            // An empty "keyAliases" object therefore removes the default Escape alias, while a
            // file without the member keeps it.
            m_keyAliases = std::move(aliases);
        }
    }
    return first;
}

} // namespace rm
