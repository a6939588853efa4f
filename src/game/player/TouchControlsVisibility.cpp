#include "game/player/TouchControlsVisibility.h"

#include "game/frontend/DesktopSettings.h"
#include "game/player/MobleInputController.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/shooter/FpsInput.h"

bool TouchControlsVisibility::s_touchSeen = false;

namespace {
const bool g_reset = rm::registerStaticReset([] { TouchControlsVisibility::setTouchSeen(false); });
}

bool TouchControlsVisibility::forcedOn() { return DesktopSettings::current().onScreenControls; }

void TouchControlsVisibility::setForcedOn(bool on) { DesktopSettings::current().onScreenControls = on; }

void TouchControlsVisibility::onEnable() {
    m_applied = false;
    update();
}

void TouchControlsVisibility::update() {
    if (auto* in = engine().service<rm::InputSystem>()) {
        bool finger = false;
        for (const rm::Touch& t : in->touches())
            if (t.fingerId >= 0) finger = true;
        if (finger) {
            s_touchSeen = true;
        } else if (s_touchSeen) {
            // Touch and mouse take turns: a real mouse moved or clicked with no
            // finger down hands play back to the mouse (SDL's copies of touches
            // as mouse events never get this far).
            bool clicked = false;
            for (int b = 0; b < int(rm::MouseButton::Count); ++b)
                clicked = clicked || in->getMouseButtonDown(rm::MouseButton(b));
            if (clicked || glm::length(in->mouseDelta()) > kMouseWake) s_touchSeen = false;
        }
    }
    bool show = wanted();
    if (!m_applied || show != m_shown) apply(show);
}

void TouchControlsVisibility::apply(bool show) {
    bool wasShown = m_shown && m_applied;
    m_shown = show;
    m_applied = true;
    if (rm::CanvasGroup* g = group.get()) {
        g->alpha = show ? 1.0f : 0.0f;
        g->interactable = show;
        g->blocksRaycasts = show;
    }
    MobleInputController* b = bridge.get();
    if (!b) return;
    // What the bridge held down stays in the record unless let go here.
    if (wasShown && !show)
        if (rm::FpsInput* in = b->input.get()) in->clear();
    b->setEnabled(show);
}

void TouchControlsVisibility::describe(rm::Describer& d) const {
    d.field("shown", m_shown);
    d.field("touchSeen", s_touchSeen);
}
