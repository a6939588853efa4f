/*
 * Both setters store the state before touching the graphic, and a click goes through setIsOn, so
 * listeners hear it just as they hear a change from code.
 */
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"

namespace rm {

void Toggle::setIsOn(bool on) {
    if (on == m_isOn) return;
    m_isOn = on;
    updateGraphic();
    onValueChanged.invoke(m_isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    // No early return here: the graphic is refreshed even when the value stays the same.
    m_isOn = on;
    updateGraphic();
}

bool Toggle::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractable()) setIsOn(!m_isOn);
}

void Toggle::updateGraphic() {
    if (Image* g = graphic.get()) g->setEnabled(m_isOn);
}

void Toggle::describe(Describer& d) const {
    d.field("active", isActiveAndEnabled());
    d.field("interactable", isInteractable());
    d.field("isOn", m_isOn);
}

} // namespace rm
