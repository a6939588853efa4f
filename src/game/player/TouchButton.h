#pragma once
// An on-screen control button that reports press, release and click, the
// three events the touch bridge's operations are bound to (fire and crouch
// hold while pressed; reload and the gun switch act on a press; the pause
// button on a click).
//
// A button that is hidden or disabled while pressed reports its release,
// so no hold is left stuck on (a fire button hidden mid-press must stop
// the gun).

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/UiEvent.h"

class TouchButton : public rm::Component,
                    public rm::IPointerDownHandler,
                    public rm::IPointerUpHandler,
                    public rm::IPointerClickHandler {
public:
    bool interactable = true;
    rm::UiEvent<> onDown;
    rm::UiEvent<> onUp;
    rm::UiEvent<> onClick;

    bool isPressed() const { return m_pointer != kNone; }

    void onPointerDown(rm::PointerEventData& event) override;
    void onPointerUp(rm::PointerEventData& event) override;
    void onPointerClick(rm::PointerEventData& event) override;
    void onDisable() override;

    void describe(rm::Describer& d) const override;

private:
    static constexpr int kNone = -1000;
    int m_pointer = kNone;
    bool canReact() const;
};
