#pragma once
// A pressable element: a press and release on it raises onClick, unless it
// is not interactable (itself, or through a canvas group above), disabled
// or inactive. A button that does not react still catches the pointer, so
// what lies under it gets nothing either.
//
// Its target graphic (the Image on the same object unless set) is tinted
// with the colour of its state (normal, under the mouse, pressed,
// disabled); the renderer multiplies tintColor() in.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/UiEvent.h"

namespace rm {

class Image;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color highlightedColor = Color(1.18f, 1.12f, 1.02f, 1.0f);  // the mouse over it
    Color pressedColor = Color(0.72f, 0.72f, 0.72f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    Ref<Image> targetGraphic;
    // A panel's Back or Close: the back action (B, Escape) presses the
    // frontmost one on screen (see UiNavigator).
    bool cancels = false;
    UiEvent<> onClick;

    void awake() override;
    void onDisable() override { m_pressed = false; }

    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }
    // The mouse pointer rests on it (or on something of its own).
    bool hovered() const;
    Color tintColor() const;
    // A click from code (scripts, key bindings): false when it cannot react.
    bool click();

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onPointerClick(PointerEventData& event) override;

    void describe(Describer& d) const override;

private:
    bool m_pressed = false;
};

} // namespace rm
