/*
 * Turns the train's keyed speed into a distance per frame, takes it off the x of the scenery
 * pieces, and adds it to the running total that decides when the train has departed.
 */
#include "game/scenes/SceneryScroller.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

float SceneryScroller::speed() const { return train ? train->animatedVector("speed").x : 0.0f; }

void SceneryScroller::update() {
    const float dx = speed() * engine().time().deltaTime();
    // A standing train, a missing one or a negative speed moves nothing and adds no distance.
    if (dx <= 0.0f) return;
    m_travelled += dx;
    const float half = wrapLength * 0.5f;
    for (auto& o : wrapping) {
        if (!o) continue;
        rm::Vec3 p = o->transform().localPosition();
        p.x -= dx;
        // Adding the full length keeps the overshoot, so spacing holds: with 320, a piece reaching
        // -161 goes to 159.
        if (p.x < -half) p.x += wrapLength;
        o->transform().setLocalPosition(p);
    }
    for (auto& o : passing) {
        if (!o || !o->activeSelf()) continue;
        rm::Vec3 p = o->transform().localPosition();
        p.x -= dx;
        o->transform().setLocalPosition(p);
        // Out of sight behind the last car: its colliders need not ride on.
        if (p.x < -half * 1.5f) o->setActive(false);
    }
    if (!m_armed && m_travelled > 6.0f) {
        m_armed = true;
        for (auto& o : armOnDeparture)
            if (o) o->setActive(true);
    }
}

void SceneryScroller::describe(rm::Describer& d) const {
    d.field("speed", speed());
    d.field("travelled", m_travelled);
    d.field("departed", m_armed);
}
