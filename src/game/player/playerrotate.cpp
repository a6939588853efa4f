/*
 * Each physics step builds a yaw angle from mouse movement plus a recoil offset, then eases the
 * body's local rotation toward it. totalOffsetX tracks the kick still to be undone: offsetX feeds
 * it, while the recovery step and looking left reduce it. Climbing replaces the base rotation with
 * the ladder's facing, so later turning starts from there.
 */
#include "game/player/playerrotate.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"

#include <algorithm>

// Only one turn is taken off before clamping: -370 becomes -10, while 800 becomes 440 and is then
// cut to max.
float playerrotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void playerrotate::start() { originalRotation = transform().localRotation(); }

void playerrotate::fixedUpdate() {
    rm::Engine& e = engine();
    const float dt = e.time().deltaTime();
    rm::InputSystem* in = e.service<rm::InputSystem>();
    if (in && in->getKey(rm::Key::Escape)) stop = !stop;
    if (managesCursor && in && in->cursorCaptured() == stop) in->setCursorCaptured(!stop);

    sensitivityX = in && in->getButton("Aim") ? aimSens : normalSens;
    const float look = (in ? in->getAxis("Mouse X") : 0.0f) * sensitivityX;
    rotationX += look;

    // The recovery step never overshoots zero: at resetSpeed 1 and dt 0.02 it is 0.02, or all of
    // totalOffsetX if less remains.
    float r = totalOffsetX > 0.0f ? std::clamp(resetSpeed * dt, 0.0f, totalOffsetX)
                                  : std::clamp(-resetSpeed * dt, totalOffsetX, 0.0f);
    if (resetDelay > 0.0f) {
        resetDelay = std::clamp(resetDelay - dt, 0.0f, resetDelay);
        r = 0.0f;
    }
    if (e.random().value() < 0.5f) offsetX = -offsetX;
    if ((totalOffsetX >= 0.0f && totalOffsetX < maxKickback) || (totalOffsetX > -maxKickback && totalOffsetX <= 0.0f))
        totalOffsetX += offsetX;
    else
        resetDelay *= 0.5f;
    rotationX = ClampAngle(rotationX, minimumX, maximumX) + offsetX - r;
    if (look < 0.0f) totalOffsetX += look;
    totalOffsetX = std::max(totalOffsetX - r, 0.0f);

    // The ladder facing follows the body's climbing.
    climbing = climb;
    if (climbing) {
        const rm::Quat q = rm::lookRotation(ladderforward, rm::kUp);
        ladderrotation = tRotation = originalRotation = q;
        rotationX = 0.0f;
    } else {
        tRotation = originalRotation * rm::angleAxis(rotationX, rm::kUp);
    }
    // Larger kicks are followed faster. With smoothFactor 2 and dt 0.02, t is 0.25 when
    // totalOffsetX is 0 and 0.5 once it reaches 1. smoothFactor must be at least 1, as std::clamp
    // needs ordered bounds.
    const float k = std::clamp(totalOffsetX * smoothFactor, 1.0f, smoothFactor);
    const float t = std::clamp(k * (dt * 25.0f / smoothFactor), 0.0f, 1.0f);
    transform().setLocalRotation(glm::slerp(transform().localRotation(), tRotation, t));
}

void playerrotate::describe(rm::Describer& d) const {
    d.field("rotationX", rotationX);
    d.field("totalOffsetX", totalOffsetX);
    d.field("resetDelay", resetDelay);
    d.field("climbing", climbing);
}
