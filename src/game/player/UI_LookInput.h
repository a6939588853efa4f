#pragma once
// A panel that turns a drag on it into look input: while a drag on the
// panel lasts the look component may turn, and each frame the pointer's
// movement goes to its set-pointer-data operation (used in pointer mode).
//
// The look component's look-allowed flag follows the drag every frame, so
// a layout that places this panel gives the view to it alone.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/EventInterfaces.h"

#include <memory>

namespace rm {
class FpsLook;
}

class UI_LookInput : public rm::Component,
                     public rm::IBeginDragHandler,
                     public rm::IDragHandler,
                     public rm::IEndDragHandler {
public:
    rm::Ref<rm::FpsLook> PlayerAim;
    bool canMouseLook = false;
    std::shared_ptr<rm::PointerEventData> myData;
    rm::Vec2 deltaOfPointer{0.0f};

    void awake() override;
    void update() override;

    void onBeginDrag(rm::PointerEventData& event) override;
    void onDrag(rm::PointerEventData& event) override;
    void onEndDrag(rm::PointerEventData& event) override;

    void describe(rm::Describer& d) const override;
};
