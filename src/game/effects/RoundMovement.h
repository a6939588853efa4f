#pragma once
// A slow turntable for one of two objects (a menu's gun on show): the
// chosen one turns clockwise about its own z axis (or `axis`, in its own
// space: up for a model on a table), the other is held at rest.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

class RoundMovement : public rm::Component {
public:
    rm::Ref<rm::GameObject> primary;
    rm::Ref<rm::GameObject> secondary;
    bool PorS = true;     // true: primary turns; false: secondary turns
    float smooth = 3.0f;  // turning rate: 1.5 x smooth degrees a second
    rm::Vec3 axis = rm::kForward;

    void update() override;
    void describe(rm::Describer& d) const override;
};
