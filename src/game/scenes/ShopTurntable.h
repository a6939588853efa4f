#pragma once
// The gun shop's window onto a turntable: keeps the shop camera (one drawn
// over the UI) on the screen rectangle of the box the gun is shown in. The
// rectangle is read from the box's RectTransform every frame, so the
// canvas scaling and window resizes carry the model with the panel.
//
// Cameras over the UI draw over all of it, so the camera is off while
// anything the UI draws after the box overlaps it (a buy dialog, the
// loading panel, a prompt), and while the box itself is not drawn. The box
// must carry an Image (its backdrop) to have a place in the draw order.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Camera;
class RectTransform;
} // namespace rm

class ShopTurntable : public rm::Component {
public:
    rm::Ref<rm::Camera> camera;
    rm::Ref<rm::RectTransform> box;

    // Whether the box is drawn with nothing over it this frame.
    bool boxInView() const;

    void lateUpdate() override;
    void onDisable() override;
    void describe(rm::Describer& d) const override;
};
