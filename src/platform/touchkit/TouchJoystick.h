#pragma once
// An on-screen joystick: a finger that goes down inside the base (this
// object's rectangle) takes it, and the knob follows the finger within
// `movementRange` canvas units of the base's centre (half the base's
// smaller side when 0). horizontal() and vertical() read the knob's offset
// over that range, each -1..1 (the pair stays within the unit circle); both
// go back to 0, and the knob to the centre, when the finger lifts or the
// joystick is disabled. One finger at a time; others are ignored.
//
// Where the finger events come from is TouchKit's interface-compatibility
// switch.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/EventInterfaces.h"

namespace rm {

class RectTransform;

class TouchJoystick : public Component,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    float movementRange = 0.0f;  // canvas units; 0: half the base
    Ref<RectTransform> knob;

    float horizontal() const { return m_value.x; }
    float vertical() const { return m_value.y; }
    Vec2 value() const { return m_value; }
    bool held() const { return m_pointer != kNone; }
    int pointerId() const { return m_pointer; }

    void onDisable() override { release(); }
    void update() override;

    void onPointerDown(PointerEventData& event) override;
    void onInitializePotentialDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

    void describe(Describer& d) const override;

private:
    static constexpr int kNone = -1000;
    int m_pointer = kNone;
    Vec2 m_value{0.0f};

    void follow(Vec2 screenPos);
    void release();
    float range() const;
};

} // namespace rm
