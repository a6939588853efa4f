/*
 * Flies a projectile under gravity until it hits something or its time runs out. Each update()
 * bends the velocity, tests the path ahead, and then either moves the rocket or calls explode().
 */
#include "game/weapons/rocket.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/ParticleSystem.h"

void rocket::start() {
    m_velocity = transform().forward() * speed;
    for (rm::ParticleSystem* ps : gameObject().getComponentsInChildren<rm::ParticleSystem>(true)) ps->play();
}

// Walks up through the parents, so a hit on any child of the rocket or of ignoreRoot is passed
// over too.
bool rocket::ignored(const rm::GameObject* o) const {
    for (; o; o = o->parent())
        if (o == &gameObject() || o == ignoreRoot.get()) return true;
    return false;
}

void rocket::update() {
    if (m_exploded) return;
    const float dt = engine().time().deltaTime();
    m_age += dt;
    m_velocity.y -= gravity * dt;
    const rm::Vec3 from = transform().position();
    const float step = glm::length(m_velocity) * dt;
    if (step > 0.0f) {
        const rm::Vec3 dir = m_velocity / glm::length(m_velocity);
        // Tests the whole step before moving, so a fast rocket cannot skip a thin wall: at 50
        // units a second and 0.02 s a frame it covers a full unit.
        for (const rm::RaycastHit& h : rm::Physics::raycastAll(engine(), from, dir, step)) {
            if (!h.gameObject || ignored(h.gameObject)) continue;
            // Pulled back 0.2 along the path, so the explosion starts in front of the surface and
            // not in it.
            explode(h.point - dir * 0.2f);
            return;
        }
        transform().setPosition(from + dir * step);
        transform().setRotation(rm::lookRotation(dir));
        // Counts completed steps only; the last stretch before a hit is left out.
        m_flown += step;
    }
    if (m_age >= lifeTime) explode(transform().position());
}

void rocket::explode(const rm::Vec3& at) {
    if (m_exploded) return;
    m_exploded = true;
    rm::makeFrom(explosion, engine(), at, transform().rotation());
    engine().destroy(&gameObject());
}

void rocket::describe(rm::Describer& d) const {
    d.field("flown", m_flown);
    d.field("exploded", m_exploded);
}
