#pragma once
// Shows the on-screen controls only where they help: once a real finger
// has touched the screen during this run (the mouse acting as a finger does
// not count) and until the mouse is used again, or while the player has
// turned them on in the settings (the desktop settings' "Touch controls").
// Hidden controls are see-through, let every pointer through, and their
// touch bridge stands still (so a released mouse pointer turns nothing);
// the keyboard, mouse and gamepad keep driving the player meanwhile.
//
// Sits on a control set's live-control canvas with that canvas's group.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class CanvasGroup;
}
class MobleInputController;

class TouchControlsVisibility : public rm::Component {
public:
    rm::Ref<rm::CanvasGroup> group;
    rm::Ref<MobleInputController> bridge;

    // Pixels of real mouse travel in a frame that hand play back to the mouse.
    static constexpr float kMouseWake = 3.0f;

    static bool touchSeen() { return s_touchSeen; }
    static void setTouchSeen(bool seen) { s_touchSeen = seen; }
    static bool forcedOn();
    static void setForcedOn(bool on);
    static bool wanted() { return s_touchSeen || forcedOn(); }

    bool shown() const { return m_shown; }

    void onEnable() override;
    void update() override;
    void describe(rm::Describer& d) const override;

private:
    static bool s_touchSeen;
    bool m_shown = true;
    bool m_applied = false;
    void apply(bool show);
};
