#pragma once
// Turns the kit player's body about the vertical axis from "Mouse X" each
// physics step, with a sideways kick-back (`offsetX`, its sign flipped at
// random) that builds up to `maxKickback` and is taken back at
// `resetSpeed` after `resetDelay`. On a ladder the body faces
// `ladderforward`; the body's `climb` flag puts it there.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

class playerrotate : public rm::Component {
public:
    float sensitivityX = 6.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float rotationX = 0.0f;
    float aimSens = 2.0f;
    float normalSens = 6.0f;
    bool climbing = false;
    bool stop = false;
    float offsetX = 0.0f;
    float totalOffsetX = 0.0f;
    float resetSpeed = 1.0f;
    float resetDelay = 0.0f;
    float maxKickback = 0.0f;
    float smoothFactor = 2.0f;
    rm::Quat tRotation{1.0f, 0.0f, 0.0f, 0.0f};
    rm::Vec3 ladderforward{0.0f, 0.0f, 1.0f};
    rm::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool climb = false;
    rm::Quat ladderrotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The desktop pointer follows `stop` (freed while stopped); off where
    // something else owns the pointer.
    bool managesCursor = false;

    void start() override;
    void fixedUpdate() override;
    void describe(rm::Describer& d) const override;

    static float ClampAngle(float angle, float min, float max);
};
