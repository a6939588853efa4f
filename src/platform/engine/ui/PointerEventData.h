#pragma once
// What the event system knows about one pointer (a finger or the mouse),
// handed to every pointer event. The event system keeps one per pointer for
// as long as the pointer lives and updates it in place, so a component may
// keep it (keep()) and read the latest movement each frame; delta() falls to
// zero at the end of every frame (UI phase), so it is this frame's movement.
//
// Positions are screen pixels (origin bottom-left, y up); delta is in the
// canvas units of the element that is dragged (or pressed, or under the
// pointer): pixels divided by that canvas's scale factor.

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <memory>

namespace rm {

class GameObject;

class PointerEventData : public std::enable_shared_from_this<PointerEventData> {
public:
    explicit PointerEventData(int pointerId) : m_pointerId(pointerId) {}

    int pointerId() const { return m_pointerId; }
    Vec2 position() const { return m_position; }
    Vec2 pressPosition() const { return m_pressPosition; }
    Vec2 delta() const { return m_delta; }
    Vec2 deltaPixels() const { return m_deltaPixels; }
    bool pressed() const { return m_pressed; }
    bool dragging() const { return m_dragging; }
    // Whether the pointer is still down and on screen.
    bool alive() const { return !m_released; }

    // The object that took the press, the one being dragged, the raycast hit
    // under the pointer at the last event; null when none or destroyed.
    GameObject* pointerPress() const { return m_press.get(); }
    GameObject* pointerDrag() const { return m_drag.get(); }
    GameObject* pointerCurrent() const { return m_current.get(); }

    std::shared_ptr<PointerEventData> keep() { return shared_from_this(); }

    // Reset at every press; see IInitializePotentialDragHandler.
    bool useDragThreshold() const { return m_useDragThreshold; }
    void setUseDragThreshold(bool on) { m_useDragThreshold = on; }

private:
    friend class EventSystem;
    int m_pointerId;
    Vec2 m_position{0.0f};
    Vec2 m_pressPosition{0.0f};
    Vec2 m_delta{0.0f};
    Vec2 m_deltaPixels{0.0f};
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_released = false;
    bool m_eligibleForClick = false;
    bool m_useDragThreshold = true;
    Ref<GameObject> m_press;
    Ref<GameObject> m_drag;
    Ref<GameObject> m_current;
};

} // namespace rm
