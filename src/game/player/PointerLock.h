#pragma once
// Mouse play on the desktop: while a level is being played (no dialog up,
// the clock running) the pointer is captured, so the mouse looks and its
// buttons fire and aim. Any dialog lets it go for the menus; closing the
// dialog takes it back. Esc during play opens the pause dialog. After the
// player freed the pointer some other way (the window lost focus), a click
// on the view takes it again. Where the on-screen controls are in use the
// pointer is a finger and stays free; once the mouse takes over again the
// pointer is captured at once. Esc pauses either way, and so does the
// window losing focus.
//
// Sits on the HUD beside its UIController.

#include "platform/engine/core/Component.h"

class UIController;

class PointerLock : public rm::Component {
public:
    void update() override;
    void onDisable() override;
    void describe(rm::Describer& d) const override;

    // A level running with nothing over it.
    static bool playing(const UIController& hud, float timeScale);

private:
    bool m_wasPlaying = false;
    bool m_fingers = false;  // the on-screen controls were in use last frame
};
