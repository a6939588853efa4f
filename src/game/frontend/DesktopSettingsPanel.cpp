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
#include <cmath>

namespace {
int capIndex(int cap) {
    auto it = std::find(DesktopSettings::kFrameCaps.begin(), DesktopSettings::kFrameCaps.end(), cap);
    return it == DesktopSettings::kFrameCaps.end() ? 0 : int(it - DesktopSettings::kFrameCaps.begin());
}
std::string capText(int cap) { return cap == 0 ? "Off" : std::to_string(cap); }
} // namespace

void DesktopSettingsPanel::awake() {
    auto onSlider = [this](rm::Ref<rm::Slider>& s, auto fn) {
        if (rm::Slider* slider = s.get())
            slider->onValueChanged.addListener([this, fn](float v) {
                if (m_mirroring) return;
                fn(v);
                commit();
            });
    };
    auto onToggle = [this](rm::Ref<rm::Toggle>& t, bool DesktopSettings::*field) {
        if (rm::Toggle* toggle = t.get())
            toggle->onValueChanged.addListener([this, field](bool on) {
                if (m_mirroring) return;
                DesktopSettings::current().*field = on;
                commit();
            });
    };
    if (rm::Slider* s = sensitivity.get()) {
        s->setMinValue(DesktopSettings::kMinSensitivity);
        s->setMaxValue(DesktopSettings::kMaxSensitivity);
    }
    if (rm::Slider* s = fieldOfView.get()) {
        s->setMinValue(DesktopSettings::kMinFov);
        s->setMaxValue(DesktopSettings::kMaxFov);
        s->setWholeNumbers(true);
    }
    if (rm::Slider* s = frameCap.get()) {
        s->setMinValue(0.0f);
        s->setMaxValue(float(DesktopSettings::kFrameCaps.size() - 1));
        s->setWholeNumbers(true);
    }
    onSlider(sensitivity, [](float v) { DesktopSettings::setSensitivity(v); });
    onSlider(fieldOfView, [](float v) { DesktopSettings::current().fieldOfView = v; });
    onSlider(masterVolume, [](float v) { DesktopSettings::current().masterVolume = std::clamp(v, 0.0f, 1.0f); });
    onSlider(frameCap, [](float v) {
        int i = std::clamp(int(std::lround(v)), 0, int(DesktopSettings::kFrameCaps.size()) - 1);
        DesktopSettings::current().frameCap = DesktopSettings::kFrameCaps[size_t(i)];
    });
    onToggle(invertLook, &DesktopSettings::invertLook);
    onToggle(vsync, &DesktopSettings::vsync);
    onToggle(fullscreen, &DesktopSettings::fullscreen);
    onToggle(onScreenControls, &DesktopSettings::onScreenControls);
}

void DesktopSettingsPanel::onEnable() {
    m_listening = -1;
    m_saved = DesktopSettings::current();
    mirror();
}

void DesktopSettingsPanel::mirror() {
    const DesktopSettings& s = DesktopSettings::current();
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
    refreshLabels();
}

void DesktopSettingsPanel::refreshLabels() {
    const DesktopSettings& s = DesktopSettings::current();
    if (rm::Text* t = sensitivityValue.get()) t->text = fmt::format("{:.2f}", DesktopSettings::sensitivity());
    if (rm::Text* t = fieldOfViewValue.get()) t->text = fmt::format("{:.0f}", s.fieldOfView);
    if (rm::Text* t = masterVolumeValue.get()) t->text = fmt::format("{:.0f} %", s.masterVolume * 100.0f);
    if (rm::Text* t = frameCapValue.get()) t->text = capText(s.frameCap);
    for (size_t i = 0; i < bindingRows.size(); ++i)
        if (rm::Text* t = bindingRows[i].label.get())
            t->text = bindingRows[i].name + ": " + (int(i) == m_listening ? std::string("press a key...") : describeSources(bindingRows[i].name));
}

std::string DesktopSettingsPanel::describeSources(const std::string& name) {
    const rm::InputBinding* b = DesktopSettings::current().bindings.find(name);
    if (!b || b->sources.empty()) return "-";
    std::string out;
    for (const rm::InputSource& s : b->sources) out += (out.empty() ? "" : ", ") + s.toString();
    return out;
}

void DesktopSettingsPanel::listen(size_t row) {
    if (row >= bindingRows.size()) return;
    m_listening = int(row);
    refreshLabels();
}

bool DesktopSettingsPanel::stopListening() {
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
    if (input->getKeyDown(rm::Key::Escape)) {
        stopListening();
        return;
    }
    std::optional<rm::InputSource> picked;
    for (int k = 1; k < int(rm::Key::Count) && !picked; ++k)
        if (input->getKeyDown(rm::Key(k))) picked = rm::InputSource::key(rm::Key(k));
    for (int m = 0; m < int(rm::MouseButton::Count) && !picked; ++m)
        if (input->getMouseButtonDown(rm::MouseButton(m))) picked = rm::InputSource::mouse(rm::MouseButton(m));
    if (!picked) return;
    const std::string& name = bindingRows[size_t(m_listening)].name;
    rm::BindingTable& table = DesktopSettings::current().bindings;
    if (const rm::InputBinding* b = table.find(name)) {
        // The new key or button replaces the keyboard and mouse ones; the
        // gamepad's stay, and so does the sign of an axis's source.
        std::vector<rm::InputSource> kept;
        float scale = 1.0f;
        for (const rm::InputSource& s : b->sources) {
            if (s.kind == rm::InputSource::Kind::Key || s.kind == rm::InputSource::Kind::MouseButton)
                scale = s.scale;
            else
                kept.push_back(s);
        }
        picked->scale = scale;
        kept.insert(kept.begin(), *picked);
        table.setSources(name, std::move(kept));
    }
    m_listening = -1;
    commit();
}

void DesktopSettingsPanel::resetBindings() {
    DesktopSettings::current().resetBindings();
    m_listening = -1;
    commit();
}

void DesktopSettingsPanel::commit() {
    DesktopSettings& s = DesktopSettings::current();
    if (!settingsPath.empty()) {
        if (s.save(settingsPath)) {
            m_saved = s;
        } else {
            // The file still holds the old settings: so do the game and the panel.
            s = m_saved;
            mirror();
        }
    }
    s.apply(engine());
    refreshLabels();
}

void DesktopSettingsPanel::describe(rm::Describer& d) const {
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
