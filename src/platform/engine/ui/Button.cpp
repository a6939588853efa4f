/*
 * Turns pointer events and calls from code into onClick, and picks the tint from whether the
 * button can react, is held down or has the mouse over it.
 */
#include "platform/engine/ui/Button.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/UiSystem.h"

namespace rm {

void Button::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Image>();
}

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

// Disabled wins over pressed, and pressed over hover, so a held button that stops being
// interactable shows disabledColor although m_pressed stays true.
Color Button::tintColor() const {
    if (!isInteractable()) return disabledColor;
    if (m_pressed) return pressedColor;
    return hovered() ? highlightedColor : normalColor;
}

bool Button::hovered() const {
    const UiSystem* ui = attached() ? engine().service<UiSystem>() : nullptr;
    const PointerEventData* mouse = ui ? ui->events().pointer(EventSystem::kMouse) : nullptr;
    // Walks up from the object under the mouse, so a label inside the button counts as the button.
    for (const GameObject* o = mouse ? mouse->pointerCurrent() : nullptr; o; o = o->parent())
        if (o == &gameObject()) return true;
    return false;
}

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerDown(PointerEventData&) {
    if (isInteractable()) m_pressed = true;
}

void Button::onPointerUp(PointerEventData&) { m_pressed = false; }

// Goes through click(), so a button made non-interactable between press and release does not fire.
void Button::onPointerClick(PointerEventData&) { click(); }

void Button::describe(Describer& d) const {
    d.field("active", isActiveAndEnabled());
    d.field("interactable", isInteractable());
}

} // namespace rm
