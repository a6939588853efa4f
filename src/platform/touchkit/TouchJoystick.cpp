/*
 * Turns one finger's screen position into a knob offset and a value within the unit circle. With
 * interface compatibility on, the pointer handlers drive it and update() returns at once; with it
 * off, the handlers do nothing and update() polls the event system. Both routes record the finger
 * in m_pointer, then share follow() and release().
 */
#include "platform/touchkit/TouchJoystick.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/touchkit/TouchKit.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace rm {

// The result is above zero in every case, as follow() divides by it.
float TouchJoystick::range() const {
    if (movementRange > 0.0f) return movementRange;
    RectTransform* rt = RectTransform::of(gameObject());
    if (!rt) return 1.0f;
    Vec2 size = rt->rectSize();
    float r = std::min(size.x, size.y) * 0.5f;
    return r > 0.0f ? r : 1.0f;
}

void TouchJoystick::follow(Vec2 screenPos) {
    UiFrame f = RectTransform::frameOf(gameObject());
    float unit = f.unitScale > 0.0f ? f.unitScale : 1.0f;
    Vec2 offset = (screenPos - f.rect.center()) / unit;  // canvas units
    float r = range();
    float len = glm::length(offset);
    // Shortens the offset but keeps its direction: with a range of 50, (60, 80) has length 100 and
    // becomes (30, 40), giving a value of (0.6, 0.8).
    if (len > r) offset *= r / len;
    m_value = offset / r;
    if (RectTransform* k = knob.get()) k->anchoredPosition = offset;
}

void TouchJoystick::release() {
    m_pointer = kNone;
    m_value = Vec2(0.0f);
    if (RectTransform* k = knob.get()) k->anchoredPosition = Vec2(0.0f);
}

void TouchJoystick::onPointerDown(PointerEventData& event) {
    if (!TouchKit::of(engine()).uiCompatibility() || held()) return;
    m_pointer = event.pointerId();
    follow(event.position());
}

// Without the threshold, small movements reach onDrag() too, so the knob does not stick at first.
void TouchJoystick::onInitializePotentialDrag(PointerEventData& event) { event.setUseDragThreshold(false); }

void TouchJoystick::onDrag(PointerEventData& event) {
    if (TouchKit::of(engine()).uiCompatibility() && event.pointerId() == m_pointer) follow(event.position());
}

void TouchJoystick::onPointerUp(PointerEventData& event) {
    if (TouchKit::of(engine()).uiCompatibility() && event.pointerId() == m_pointer) release();
}

void TouchJoystick::update() {
    if (TouchKit::of(engine()).uiCompatibility()) return;
    EventSystem* events = engine().service<EventSystem>();
    if (!events) return;
    if (held()) {
        PointerEventData* p = events->pointer(m_pointer);
        // A pointer that has vanished counts as lifted; otherwise the joystick would stay held.
        if (!p || !p->pressed())
            release();
        else
            follow(p->position());
        return;
    }
    UiRect base = RectTransform::frameOf(gameObject()).rect;
    for (PointerEventData* p : events->pointers()) {
        // Tests where the press began, so a finger sliding in from outside does not take the
        // joystick.
        if (p->pressed() && base.contains(p->pressPosition())) {
            m_pointer = p->pointerId();
            follow(p->position());
            return;
        }
    }
}

void TouchJoystick::describe(Describer& d) const {
    d.field("active", isActiveAndEnabled());
    d.field("horizontal", m_value.x);
    d.field("vertical", m_value.y);
    d.field("held", held());
}

} // namespace rm
