#pragma once
// Hands the frame's touches (real fingers, and the mouse while the pointer
// is free) to the UI's event system, right after the input snapshot, so
// buttons, sliders and the on-screen joystick see the same fingers the game
// does.

#include "platform/engine/core/EngineSystem.h"

namespace rm {

class InputSystem;
class UiSystem;

class InputUiBridge : public EngineSystem {
public:
    InputUiBridge(InputSystem& input, UiSystem& ui) : m_input(input), m_ui(ui) {}
    void onFrameBegin(Engine&) override;

private:
    InputSystem& m_input;
    UiSystem& m_ui;
};

} // namespace rm
