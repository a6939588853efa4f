/*
 * Switches the range between playing, with time running and the pointer captured, and paused, with
 * the time scale at 0 and the dialog shown. update opens the pause; the way back is through resume
 * or leave.
 */
#include "game/scenes/RangePause.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"

void RangePause::pause() {
    m_paused = true;
    engine().time().setTimeScale(0.0f);
    if (rm::GameObject* d = dialog.get()) d->setActive(true);
    if (auto* in = engine().service<rm::InputSystem>(); in && in->cursorCaptured()) in->setCursorCaptured(false);
}

void RangePause::resume() {
    m_paused = false;
    // Makes the next update take the pointer back without a click and ignore the pause keys for
    // that frame.
    m_wasPlaying = false;
    engine().time().setTimeScale(1.0f);
    if (rm::GameObject* d = dialog.get()) d->setActive(false);
}

void RangePause::leave() {
    // The time scale belongs to the engine, so a zero left here would go on into the menu.
    resume();
    engine().scenes().loadScene("Main");
}

void RangePause::update() {
    rm::InputSystem* in = engine().service<rm::InputSystem>();
    if (!in || m_paused) return;
    // Not on the frame the dialog closed: its Esc must not open it again.
    if (m_wasPlaying && (in->getKeyDown(rm::Key::Escape) || in->getGamepadButtonDown(rm::GamepadButton::Start))) {
        pause();
        return;
    }
    if (!in->cursorCaptured() && (!m_wasPlaying || in->getMouseButtonDown(rm::MouseButton::Left)))
        in->setCursorCaptured(true);
    m_wasPlaying = true;
}

void RangePause::onDisable() {
    if (auto* in = engine().service<rm::InputSystem>(); in && in->cursorCaptured()) in->setCursorCaptured(false);
}

void RangePause::describe(rm::Describer& d) const { d.field("paused", m_paused); }
