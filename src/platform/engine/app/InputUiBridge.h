#pragma once
// Hands the frame's input to the UI right after the input snapshot.
//
// Pointers: the frame's touches (real fingers, and the mouse while the
// pointer is free) go to the event system, so buttons, sliders and the
// on-screen joystick see the same fingers the game does.
//
// Navigation: the D-pad, the left stick and the arrow keys move the UI
// navigator's selection, "Submit" (Enter, pad A) presses it and "Cancel"
// (Escape, pad B) or the Escape key itself (pad Start, its alias) goes back.
// A held direction moves once, again after firstRepeat seconds and then
// every repeatEvery seconds, on real time so a frozen game's menus still
// repeat. Nothing of it while the pointer is captured (a level being
// played): the pad and keys are the player's then, and the selection and
// highlight are dropped. A finger or a moving mouse hides the highlight.

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/ui/UiNavigator.h"

#include <optional>

namespace rm {

class InputSystem;
class UiSystem;

class InputUiBridge : public EngineSystem {
public:
    InputUiBridge(InputSystem& input, UiSystem& ui) : m_input(input), m_ui(ui) {}
    void onFrameBegin(Engine& engine) override;

    // A stick past this (after its dead zone) holds a direction.
    float stickThreshold = 0.5f;
    float firstRepeat = 0.4f;
    float repeatEvery = 0.15f;

private:
    InputSystem& m_input;
    UiSystem& m_ui;
    std::optional<UiDirection> m_held;
    float m_repeatIn = 0.0f;

    void feedPointers();
    void navigate(float realDelta);
    std::optional<UiDirection> heldDirection() const;
};

} // namespace rm
