/*
 * Lays out caption and control rows from two tables, sliders first and toggles after, and stores
 * each new control in the panel through a pointer to member. The running height y passes from one
 * loop to the next and is returned for the caller to continue from.
 */
#include "game/scenes/SettingsRows.h"

#include "game/frontend/DesktopSettingsPanel.h"
#include "game/scenes/MenuKit.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

#include <string>

namespace {

using P = DesktopSettingsPanel;

const struct {
    const char* name;
    const char* caption;
    rm::Ref<rm::Slider> P::*slider;
    rm::Ref<rm::Text> P::*value;
    bool window;
} kSliders[] = {
    {"Sensitivity", "Look sensitivity", &P::sensitivity, &P::sensitivityValue, false},
    {"FieldOfView", "Field of view", &P::fieldOfView, &P::fieldOfViewValue, false},
    {"MasterVolume", "Master volume", &P::masterVolume, &P::masterVolumeValue, false},
    {"FrameCap", "Frame cap", &P::frameCap, &P::frameCapValue, true},
};

const struct {
    const char* name;
    const char* caption;
    rm::Ref<rm::Toggle> P::*toggle;
    bool window;
} kToggles[] = {
    {"InvertLook", "Invert look", &P::invertLook, false},
    {"Vsync", "Vertical sync", &P::vsync, true},
    {"Fullscreen", "Fullscreen", &P::fullscreen, true},
    {"OnScreenControls", "Touch controls", &P::onScreenControls, false},
};

}  // namespace

float SettingsRows::build(rm::GameObject* parent, DesktopSettingsPanel& panel, const Columns& c, float y, bool window) {
    for (const auto& r : kSliders) {
        // Skipping before y moves leaves no gap. With window false, three sliders and two toggles
        // remain, so y drops by three slider steps and two toggle steps.
        if (r.window && !window) continue;
        MenuKit::label(parent, std::string(r.name) + "Label", {c.captionX, y}, {c.captionWidth, 40}, r.caption, 24.0f);
        panel.*r.slider = MenuKit::slider(parent, r.name, {c.sliderX, y}, {c.sliderWidth, 28});
        // The number starts empty; this function only makes the label and hands it to the panel.
        panel.*r.value = MenuKit::label(parent, std::string(r.name) + "Value", {c.valueX, y}, {c.valueWidth, 40}, "", c.valueFont);
        y -= c.sliderStep;
    }
    for (const auto& r : kToggles) {
        if (r.window && !window) continue;
        MenuKit::label(parent, std::string(r.name) + "Label", {c.captionX, y}, {c.captionWidth, 40}, r.caption, 24.0f);
        panel.*r.toggle = MenuKit::toggle(parent, r.name, {c.toggleX, y}, {c.toggleSize, c.toggleSize});
        y -= c.toggleStep;
    }
    return y;
}
