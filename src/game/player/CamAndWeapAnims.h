#pragma once
// Four animated offsets (camera position and angle, weapon position and
// angle) that the camera and aim code read while running. An animation
// clip on the same object drives them: each late update takes the
// animator's vector tracks of the same names, when there is an animator
// and it has such a track; otherwise the values stay as set.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

class CamAndWeapAnims : public rm::Component {
public:
    rm::Vec3 camPosAnim{0.0f};
    rm::Vec3 camAngleAnim{0.0f};
    rm::Vec3 weapPosAnim{0.0f};
    rm::Vec3 weapAngleAnim{0.0f};

    void lateUpdate() override;
    void describe(rm::Describer& d) const override;
};
