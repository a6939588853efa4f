/*
 * Keeps the settings widgets, the shared DesktopSettings and its file in step. awake() sets slider
 * ranges and attaches listeners; onEnable() takes a snapshot and copies the settings into the
 * widgets. A change then runs from the widget to current(), or to the preference store for
 * sensitivity, and on to commit(), which saves, applies and redraws, falling back to the snapshot
 * when the save fails. Rebinding takes a second path: listen() marks a row, update() polls for
 * input, edits the binding table and ends in the same commit(). m_listening is the waiting row's
 * index, or -1 for none.
 */
#include "game/frontend/DesktopSettingsPanel.h"
#include "game/frontend/DesktopSettings.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputCodes.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
// Position of a cap in kFrameCaps, 120 giving 3. An unknown cap gives 0, the "Off" position.
int capIndex(int cap) {
    auto it = std::find(DesktopSettings::kFrameCaps.begin(), DesktopSettings::kFrameCaps.end(), cap);
    return it == DesktopSettings::kFrameCaps.end() ? 0 : int(it - DesktopSettings::kFrameCaps.begin());
}
std::string capText(int cap) { return cap == 0 ? "Off" : std::to_string(cap); }
} // namespace

void DesktopSettingsPanel::awake() {
    // Wires a slider to a setter followed by commit(); an unset reference is skipped. Changes made
    // while mirror() runs are ignored, or filling the widgets would save the settings again.
    auto onSlider = [this](rm::Ref<rm::Slider>& s, auto fn) {
        if (rm::Slider* slider = s.get())
            slider->onValueChanged.addListener([this, fn](float v) {
                if (m_mirroring) return;
                fn(v);
                commit();
            });
    };
    // The member pointer lets one listener body serve all four switches.
    auto onToggle = [this](rm::Ref<rm::Toggle>& t, bool DesktopSettings::*field) {
        if (rm::Toggle* toggle = t.get())
            toggle->onValueChanged.addListener([this, field](bool on) {
                if (m_mirroring) return;
                DesktopSettings::current().*field = on;
                commit();
            });
    };
    // Ranges go in before the listeners are attached, so nothing a range change may set off can
    // reach commit().
    if (rm::Slider* s = sensitivity.get()) {
        s->setMinValue(DesktopSettings::kMinSensitivity);
        s->setMaxValue(DesktopSettings::kMaxSensitivity);
    }
    if (rm::Slider* s = fieldOfView.get()) {
        s->setMinValue(DesktopSettings::kMinFov);
        s->setMaxValue(DesktopSettings::kMaxFov);
        s->setWholeNumbers(true);
    }
    // This slider holds an index into kFrameCaps, 0 to 5, and not the cap itself.
    if (rm::Slider* s = frameCap.get()) {
        s->setMinValue(0.0f);
        s->setMaxValue(float(DesktopSettings::kFrameCaps.size() - 1));
        s->setWholeNumbers(true);
    }
    onSlider(sensitivity, [](float v) { DesktopSettings::setSensitivity(v); });
    onSlider(fieldOfView, [](float v) { DesktopSettings::current().fieldOfView = v; });
    onSlider(masterVolume, [](float v) { DesktopSettings::current().masterVolume = std::clamp(v, 0.0f, 1.0f); });
    onSlider(frameCap, [](float v) {
        // Rounded, then clamped to the table: 2.6 becomes 3, which is a cap of 120, and a value
        // past the end stays on the last entry.
        int i = std::clamp(int(std::lround(v)), 0, int(DesktopSettings::kFrameCaps.size()) - 1);
        DesktopSettings::current().frameCap = DesktopSettings::kFrameCaps[size_t(i)];
    });
    onToggle(invertLook, &DesktopSettings::invertLook);
    onToggle(vsync, &DesktopSettings::vsync);
    onToggle(fullscreen, &DesktopSettings::fullscreen);
    onToggle(onScreenControls, &DesktopSettings::onScreenControls);
}

void DesktopSettingsPanel::onEnable() {
    // A wait left over from the last time the panel was open must not catch the next key press.
    m_listening = -1;
    // The snapshot commit() returns to if a save fails; it has to be taken before any widget can
    // change the settings.
    m_saved = DesktopSettings::current();
    mirror();
}

void DesktopSettingsPanel::mirror() {
    const DesktopSettings& s = DesktopSettings::current();
    // A second guard beside the silent setters: while it is set, the listeners return at once.
    m_mirroring = true;
    if (rm::Slider* x = sensitivity.get()) x->setValueWithoutNotify(DesktopSettings::sensitivity());
    if (rm::Slider* x = fieldOfView.get()) x->setValueWithoutNotify(s.fieldOfView);
    if (rm::Slider* x = masterVolume.get()) x->setValueWithoutNotify(s.masterVolume);
    if (rm::Slider* x = frameCap.get()) x->setValueWithoutNotify(float(capIndex(s.frameCap)));
    if (rm::Toggle* x = invertLook.get()) x->setIsOnWithoutNotify(s.invertLook);
    if (rm::Toggle* x = vsync.get()) x->setIsOnWithoutNotify(s.vsync);
    if (rm::Toggle* x = fullscreen.get()) x->setIsOnWithoutNotify(s.fullscreen);
    if (rm::Toggle* x = onScreenControls.get()) x->setIsOnWithoutNotify(s.onScreenControls);
    m_mirroring = false;
    // The silent setters skip the listeners, and with them the label update in commit(), so the
    // labels are redrawn here.
    refreshLabels();
}

void DesktopSettingsPanel::refreshLabels() {
    const DesktopSettings& s = DesktopSettings::current();
    if (rm::Text* t = sensitivityValue.get()) t->text = fmt::format("{:.2f}", DesktopSettings::sensitivity());
    if (rm::Text* t = fieldOfViewValue.get()) t->text = fmt::format("{:.0f}", s.fieldOfView);
    if (rm::Text* t = masterVolumeValue.get()) t->text = fmt::format("{:.0f} %", s.masterVolume * 100.0f);
    if (rm::Text* t = frameCapValue.get()) t->text = capText(s.frameCap);
    // The waiting row shows the prompt in place of its sources, so m_listening must be up to date
    // before this runs.
    for (size_t i = 0; i < bindingRows.size(); ++i)
        if (rm::Text* t = bindingRows[i].label.get())
            t->text = (bindingRows[i].title.empty() ? bindingRows[i].name : bindingRows[i].title) + ": " +
                      (int(i) == m_listening ? std::string("press a key...") : describeRow(bindingRows[i]));
}

// Lists the sources in their raw text form and for both sides of an axis, unlike describeRow(). A
// name with no binding or no sources gives "-".
std::string DesktopSettingsPanel::describeSources(const std::string& name) {
    const rm::InputBinding* b = DesktopSettings::current().bindings.find(name);
    if (!b || b->sources.empty()) return "-";
    std::string out;
    for (const rm::InputSource& s : b->sources) out += (out.empty() ? "" : ", ") + s.toString();
    return out;
}

namespace {
// A row's sources: all of a button's, the chosen side's digital ones on an
// axis (a stick serves both sides and is listed on each).
bool onRow(const rm::InputSource& s, float sign) { return sign == 0.0f || !s.digital() || s.scale * sign > 0.0f; }

// "LeftShift" -> "Left Shift", "KeypadEnter" -> "Keypad Enter".
std::string spaced(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Only a capital after a small letter starts a new word, so "DPad" stays whole. The casts
        // matter because these functions are undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += c;
    }
    return out;
}
// Pad controls read as words, "Left stick press"; keys keep their caps.
std::string sentence(std::string s) {
    // Starts at the second character, so the first keeps its case: "Left Stick" becomes "Left
    // stick".
    for (size_t i = 1; i < s.size(); ++i) s[i] = char(std::tolower(static_cast<unsigned char>(s[i])));
    return s;
}
} // namespace

std::string DesktopSettingsPanel::plainName(const rm::InputSource& s) {
    using K = rm::InputSource::Kind;
    switch (s.kind) {
    case K::Key: return spaced(rm::keyName(rm::Key(s.code)));
    case K::MouseButton: return spaced(rm::mouseButtonName(rm::MouseButton(s.code))) + " mouse button";
    case K::MouseAxis: return s.code == int(rm::MouseAxis::Wheel) ? "Mouse wheel" : "Mouse";
    case K::GamepadButton: {
        const std::string n(rm::gamepadButtonName(rm::GamepadButton(s.code)));
        // The stick buttons get "press" to tell them from the stick axes, which read "Left stick"
        // too.
        if (n == "LeftStick" || n == "RightStick") return sentence(spaced(n)) + " press";
        // "DPadUp" drops its first four letters and reads "D-pad up".
        if (n.rfind("DPad", 0) == 0) return sentence("D-pad " + n.substr(4));
        // A single letter such as "A" needs the extra word, or it would read like the key A.
        if (n.size() == 1) return n + " button";
        return sentence(spaced(n));
    }
    case K::GamepadAxis: {
        const std::string n(rm::gamepadAxisName(rm::GamepadAxis(s.code)));
        // Triggers have no X or Y at the end, so they must return before the last letter is cut
        // off below.
        if (n.find("Trigger") != std::string::npos) return sentence(spaced(n));
        return sentence(spaced(n.substr(0, n.size() - 1))) + " stick";  // "LeftX" -> "Left stick"
    }
    }
    return s.toString();
}

std::string DesktopSettingsPanel::describeRow(const BindingRow& row) {
    const rm::InputBinding* b = DesktopSettings::current().bindings.find(row.name);
    std::string out;
    if (b)
        for (const rm::InputSource& s : b->sources) {
            // Skips the digital sources of the other side, so a "forward" row does not list the
            // key for "back".
            if (!onRow(s, row.sign)) continue;
            const std::string name = plainName(s);
            if (out.find(name) != std::string::npos) continue;  // one stick, listed once
            out += (out.empty() ? "" : " \u00b7 ") + name;
        }
    return out.empty() ? "-" : out;
}

void DesktopSettingsPanel::listen(size_t row) {
    // An index past the end is ignored and leaves any current wait alone. A valid one takes over
    // from a row already waiting.
    if (row >= bindingRows.size()) return;
    m_listening = int(row);
    refreshLabels();
}

bool DesktopSettingsPanel::stopListening() {
    // The result tells onCancel() whether there was a wait to give up, and so whether the action
    // was used.
    if (m_listening < 0) return false;
    m_listening = -1;
    refreshLabels();
    return true;
}

bool DesktopSettingsPanel::onCancel() { return isActiveAndEnabled() && stopListening(); }

void DesktopSettingsPanel::update() {
    if (m_listening < 0) return;
    rm::InputSystem* input = engine().service<rm::InputSystem>();
    if (!input) return;
    // Tested before the scan below, which would otherwise bind Escape to the row.
    if (input->getKeyDown(rm::Key::Escape)) {
        stopListening();
        return;
    }
    std::optional<rm::InputSource> picked;
    // Code 0 is skipped. If several go down in one frame, the lowest key code wins, and keys win
    // over mouse buttons. Gamepad buttons are not polled, so they do not end the wait.
    for (int k = 1; k < int(rm::Key::Count) && !picked; ++k)
        if (input->getKeyDown(rm::Key(k))) picked = rm::InputSource::key(rm::Key(k));
    for (int m = 0; m < int(rm::MouseButton::Count) && !picked; ++m)
        if (input->getMouseButtonDown(rm::MouseButton(m))) picked = rm::InputSource::mouse(rm::MouseButton(m));
    if (!picked) return;
    const BindingRow& row = bindingRows[size_t(m_listening)];
    rm::BindingTable& table = DesktopSettings::current().bindings;
    // Another row on the same key or button: bound anyway, and said so.
    std::string clash;
    // Finds the first other row using the same input. The two sides of one axis count as different
    // rows: picking W for "back" while "forward" has it is a clash. A second row with the same
    // name and sign is not.
    for (const BindingRow& other : bindingRows) {
        if (&other == &row || !clash.empty()) continue;
        if (const rm::InputBinding* ob = table.find(other.name))
            for (const rm::InputSource& s : ob->sources)
                if (s.kind == picked->kind && s.code == picked->code && onRow(s, other.sign) && (other.name != row.name || other.sign != row.sign))
                    clash = other.title.empty() ? other.name : other.title;
    }
    if (const rm::InputBinding* b = table.find(row.name)) {
        // The new key or button replaces this row's keyboard and mouse ones;
        // the gamepad's stay, and so does the other side of an axis.
        std::vector<rm::InputSource> kept;
        // Say an axis has W at +1, S at -1 and a stick, and the -1 row picks the down arrow: S
        // goes, W and the stick stay, and the arrow is added with scale -1.
        for (const rm::InputSource& s : b->sources) {
            const bool mine = (s.kind == rm::InputSource::Kind::Key || s.kind == rm::InputSource::Kind::MouseButton) && onRow(s, row.sign);
            if (!mine) kept.push_back(s);
        }
        // A button row has sign 0 and so gets +1.
        picked->scale = row.sign < 0.0f ? -1.0f : 1.0f;
        // Put in front, so the row's label names the new choice first.
        kept.insert(kept.begin(), *picked);
        table.setSources(row.name, std::move(kept));
    }
    if (rm::Text* w = warning.get())
        w->text = clash.empty() ? "" : plainName(*picked) + " is also " + clash;
    // Cleared before commit(), whose label update would otherwise still show the prompt on this
    // row.
    m_listening = -1;
    commit();
}

void DesktopSettingsPanel::resetBindings() {
    DesktopSettings::current().resetBindings();
    if (rm::Text* w = warning.get()) w->text.clear();
    m_listening = -1;
    commit();
}

void DesktopSettingsPanel::commit() {
    // A reference to the shared settings, so assigning m_saved to it below undoes the change for
    // the whole run.
    DesktopSettings& s = DesktopSettings::current();
    const std::string& path = settingsPath.empty() ? DesktopSettings::filePath() : settingsPath;
    if (!path.empty()) {
        if (s.save(path)) {
            // The snapshot moves forward only after a successful write, which keeps it equal to
            // what was last saved.
            m_saved = s;
        } else {
            // The file still holds the old settings: so do the game and the panel.
            s = m_saved;
            mirror();
        }
    }
    // Runs after a failed save too, to put the restored bindings and volume back into the engine.
    s.apply(engine());
    refreshLabels();
}

void DesktopSettingsPanel::describe(rm::Describer& d) const {
    // Reports the shared settings and not the widgets' own values.
    const DesktopSettings& s = DesktopSettings::current();
    d.field("sensitivity", double(DesktopSettings::sensitivity()));
    d.field("invertLook", s.invertLook);
    d.field("fieldOfView", double(s.fieldOfView));
    d.field("masterVolume", double(s.masterVolume));
    d.field("vsync", s.vsync);
    d.field("frameCap", s.frameCap);
    d.field("fullscreen", s.fullscreen);
    d.field("onScreenControls", s.onScreenControls);
    d.field("listening", m_listening >= 0);
}
