#pragma once
// Builds the two on-screen control sets of the gameplay scene under a
// canvas authored at 1280x720, each with its touch bridge, its layout
// editor and the editor's copies, sliders and buttons:
//
//   standing: fire, aim, reload, crouch, dynamite, next dynamite, gun
//             switch, walk and run (there is no joystick to move with),
//             pause
//   walking:  joystick, fire, aim, reload, crouch, jump, dynamite, next
//             dynamite, gun switch, pause
//
// In both the rest of the screen is the free look area: a finger there
// turns the view. Each set's root starts inactive; the level controller
// activates one, which creates its editor (layout name "Standing" or
// "Walking") and makes it the editor the level controller then loads.
//
// Control order (the stored layout's indices) is the order of `buttons`
// below and must not change once layouts are stored.

#include "platform/engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace rm {
class Button;
class Engine;
class FpsInput;
class GameObject;
class Scene;
class Slider;
class TouchJoystick;
class WeaponSet;
}
class DragWindow;
class MobleInputController;
class TouchButton;
class TouchControlsVisibility;
class UICustomization;

struct ControlSet {
    struct Control {
        std::string name;
        rm::GameObject* live = nullptr;
        rm::GameObject* copy = nullptr;
        TouchButton* button = nullptr;  // null for the joystick
        DragWindow* handle = nullptr;
    };
    rm::GameObject* root = nullptr;            // inactive until the level chooses this set
    rm::GameObject* playerControls = nullptr;  // the live controls
    rm::GameObject* editor = nullptr;          // the editing canvas, inactive
    MobleInputController* bridge = nullptr;
    UICustomization* customization = nullptr;
    TouchControlsVisibility* visibility = nullptr;
    rm::TouchJoystick* joystick = nullptr;     // walking only
    std::vector<Control> controls;
    rm::Slider* sizeSlider = nullptr;
    rm::Slider* transparencySlider = nullptr;
    rm::Button* saveButton = nullptr;
    rm::Button* exitButton = nullptr;
    rm::Button* resetButton = nullptr;

    const Control* find(const std::string& name) const;
    TouchButton* button(const std::string& name) const;
};

class ControlSets {
public:
    // The layout name of the set the last level used ("Standing", "Walking").
    static constexpr const char* kLastSetKey = "LastControlSet";

    // What the controls drive; all optional (a later assignment of the
    // bridge's fields does the same).
    struct Wiring {
        rm::FpsInput* input = nullptr;
        rm::WeaponSet* weapons = nullptr;
        std::function<void()> pause;  // the pause button's click
    };

    static ControlSet buildStanding(rm::Scene& scene, rm::GameObject* canvas, const Wiring& wiring);
    static ControlSet buildWalking(rm::Scene& scene, rm::GameObject* canvas, const Wiring& wiring);
    static ControlSet buildStanding(rm::Scene& scene, rm::GameObject* canvas);
    static ControlSet buildWalking(rm::Scene& scene, rm::GameObject* canvas);

    // The level controller's layout load goes to the current editor, and
    // the weapon set's start takes up the stored primary.
    static void installHooks(rm::Engine& engine);
    // The pause dialog's "controls" button: opens the current set's editor.
    static bool openEditor();
};
