#pragma once
// The drag handle of one editor copy: a press selects the copy for the
// size and transparency sliders and brings it to the front, a drag moves it
// with the finger (screen pixels over the canvas scale factor), and a
// locked copy stops at an anchored y of 190 so it cannot sink under the
// bottom strip.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/EventInterfaces.h"

namespace rm {
class RectTransform;
class Canvas;
}

class DragWindow : public rm::Component,
                   public rm::IPointerDownHandler,
                   public rm::IBeginDragHandler,
                   public rm::IDragHandler,
                   public rm::IEndDragHandler {
public:
    static constexpr float kLockedMinY = 190.0f;

    rm::Ref<rm::RectTransform> dragRectTransform;
    rm::Ref<rm::Canvas> canvas;
    int index = 0;
    bool isLockAcnhorPosition = false;

    void awake() override;

    void onPointerDown(rm::PointerEventData& event) override;
    void onBeginDrag(rm::PointerEventData& event) override;
    void onDrag(rm::PointerEventData& event) override;
    void onEndDrag(rm::PointerEventData& event) override;

private:
    void showFrame(bool on);
};
