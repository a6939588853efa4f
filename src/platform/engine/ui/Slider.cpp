/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle. Presses and
 * drags become a fraction of an area in followPointer(), then pass through setNormalizedValue() to
 * set(), where code's own changes also end up. set() is the one place that clamps, stores, redraws
 * and notifies.
 */
#include "platform/engine/ui/Slider.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace rm {

float Slider::clampValue(float v) const {
    // NaN would pass through the clamp, and since it never equals itself, every later set would
    // count as a change.
    if (std::isnan(v)) v = m_min;
    // The limits may be reversed, if only while they are set one after the other, and std::clamp
    // requires lo <= hi.
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = std::clamp(v, lo, hi);
    if (m_whole) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float next = clampValue(v);
    bool changed = next != m_value;
    m_value = next;
    updateVisuals();
    // Raised last, so a listener already sees the new value and visuals.
    if (changed && notify) onValueChanged.invoke(m_value);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }
void Slider::setMinValue(float v) { m_min = v; set(m_value, true); }
void Slider::setMaxValue(float v) { m_max = v; set(m_value, true); }
void Slider::setWholeNumbers(bool whole) { m_whole = whole; set(m_value, true); }

float Slider::normalizedValue() const {
    if (m_max == m_min) return 0.0f;
    // Also holds for a reversed range: min 10, max 0, value 8 gives -2 / -10 = 0.2.
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f)); }

bool Slider::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

void Slider::followPointer(const PointerEventData& event) {
    if (!isInteractable()) return;
    const GameObject* area = &gameObject();
    // The handle's anchors are fractions of its parent, so measuring the pointer there puts the
    // handle under it.
    if (RectTransform* h = handleRect.get(); h && h->gameObject().parent()) area = h->gameObject().parent();
    UiRect r = RectTransform::frameOf(*area).rect;
    Vec2 p = event.position();
    float t = 0.0f;
    switch (direction) {
    // An area starting at x 100 and 200 wide, pressed at 150, gives 0.25; an area with no width
    // gives 0.
    case SliderDirection::LeftToRight: t = r.size.x > 0 ? (p.x - r.min.x) / r.size.x : 0.0f; break;
    case SliderDirection::RightToLeft: t = r.size.x > 0 ? (r.max().x - p.x) / r.size.x : 0.0f; break;
    case SliderDirection::BottomToTop: t = r.size.y > 0 ? (p.y - r.min.y) / r.size.y : 0.0f; break;
    case SliderDirection::TopToBottom: t = r.size.y > 0 ? (r.max().y - p.y) / r.size.y : 0.0f; break;
    }
    // Clamps the fraction, so dragging beyond either end holds the value at that limit.
    setNormalizedValue(t);
}

void Slider::onPointerDown(PointerEventData& event) { followPointer(event); }
void Slider::onDrag(PointerEventData& event) { followPointer(event); }

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        // A reversed fill grows from the far edge: at t = 0.25 it spans 0.75 to 1. The other axis
        // keeps its anchors.
        f->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        f->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* h = handleRect.get()) {
        float at = reversed ? 1.0f - t : t;
        h->anchorMin[axis] = at;
        h->anchorMax[axis] = at;
    }
}

void Slider::describe(Describer& d) const {
    d.field("active", isActiveAndEnabled());
    d.field("interactable", isInteractable());
    d.field("value", m_value);
    d.field("min", m_min);
    d.field("max", m_max);
}

} // namespace rm
