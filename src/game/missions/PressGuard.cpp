/*
 * Turns the canvas group's interactable flag off on enable and back on once the countdown in
 * update has run out.
 */
#include "game/missions/PressGuard.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

void PressGuard::awake() {
    auto* g = gameObject().getComponent<rm::CanvasGroup>();
    m_group = g ? g : gameObject().addComponent<rm::CanvasGroup>();
}

void PressGuard::onEnable() {
    m_left = kSeconds;
    if (rm::CanvasGroup* g = m_group.get()) g->interactable = false;
}

void PressGuard::update() {
    if (m_left <= 0.0f) return;
    // Unscaled time, because at time scale 0 the scaled delta is 0 and the countdown would stand
    // still.
    m_left -= engine().time().unscaledDeltaTime();
    if (m_left <= 0.0f)
        if (rm::CanvasGroup* g = m_group.get()) g->interactable = true;
}

void PressGuard::describe(rm::Describer& d) const { d.field("guarding", guarding()); }
