#pragma once
// The desktop part of the settings panel: sliders and switches mirror
// DesktopSettings::current() when the panel opens, and every change is
// applied at once and written to the settings file. A binding row waits for
// the next key or mouse button once pressed (Escape, or the back action of
// a gamepad, gives up); the reset button puts every binding back to the
// defaults.

#include "game/frontend/DesktopSettings.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/EventInterfaces.h"

#include "platform/engine/input/InputBinding.h"

#include <string>
#include <vector>

namespace rm {
class Slider;
class Text;
class Toggle;
} // namespace rm

class DesktopSettingsPanel : public rm::Component, public rm::ICancelHandler {
public:
    struct BindingRow {
        std::string name;          // the named input, "Jump", "Vertical"
        rm::Ref<rm::Text> label;   // "Jump: Space · A button"
        std::string title;         // what the player reads, "Move forward" (the name when empty)
        float sign = 0.0f;         // on an axis: the side this row binds (+1, -1); 0 for a button
    };

    std::string settingsPath;  // empty: changes are applied but not written
    rm::Ref<rm::Slider> sensitivity, fieldOfView, masterVolume, frameCap;
    rm::Ref<rm::Toggle> invertLook, vsync, fullscreen, onScreenControls;
    rm::Ref<rm::Text> sensitivityValue, fieldOfViewValue, masterVolumeValue, frameCapValue;
    std::vector<BindingRow> bindingRows;
    // "Space is also Jump" after a key that another row uses was picked.
    rm::Ref<rm::Text> warning;

    void awake() override;
    void onEnable() override;
    void update() override;
    // The back action while a row waits gives the wait up, and goes no further.
    bool onCancel() override;

    // Waits for the next key or mouse button for that row's input.
    void listen(size_t row);
    bool listening() const { return m_listening >= 0; }
    void resetBindings();
    // Writes current() and applies it; when the write fails the settings go
    // back to what the file holds, so the panel never shows an unsaved value.
    void commit();

    static std::string describeSources(const std::string& name);
    // The sources of one row, in plain words: "Left Shift · Left stick press".
    static std::string describeRow(const BindingRow& row);
    // "Left Shift", "Left mouse button", "Right trigger", "D-pad up".
    static std::string plainName(const rm::InputSource& source);
    void describe(rm::Describer& d) const override;

private:
    DesktopSettings m_saved;  // what the file holds, as far as we know
    int m_listening = -1;
    bool m_mirroring = false;
    void mirror();
    void refreshLabels();
    bool stopListening();
};
