/*
 * Turns pointer events into press, release and click events, with m_pointer holding the id of the
 * finger that owns the press.
 */
#include "game/player/TouchButton.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/PointerEventData.h"

bool TouchButton::canReact() const {
    return interactable && isActiveAndEnabled() && rm::CanvasGroup::allowsInteraction(gameObject());
}

void TouchButton::onPointerDown(rm::PointerEventData& event) {
    if (isPressed() || !canReact()) return;  // one finger at a time
    m_pointer = event.pointerId();
    onDown.invoke();
}

void TouchButton::onPointerUp(rm::PointerEventData& event) {
    // Only the owning finger releases the button. canReact is not asked here, so a button made
    // non-interactable during a press still reports its release.
    if (event.pointerId() != m_pointer) return;
    m_pointer = kNone;
    onUp.invoke();
}

void TouchButton::onPointerClick(rm::PointerEventData&) {
    if (canReact()) onClick.invoke();
}

void TouchButton::onDisable() {
    if (!isPressed()) return;
    // Cleared before the event runs, so handlers already see the button as released.
    m_pointer = kNone;
    onUp.invoke();
}

void TouchButton::describe(rm::Describer& d) const { d.field("pressed", isPressed()); }
