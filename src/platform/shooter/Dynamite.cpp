/*
 * Flies the stick by hand under gravity down to groundHeight and sets off its blast when the fuse
 * begun in start runs out, in the air or on the ground. explode may also be called directly;
 * m_exploded keeps it to one blast.
 */
#include "platform/shooter/Dynamite.h"
#include "platform/shooter/ShooterRules.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/ShooterQueries.h"
#include "platform/shooter/ShooterSounds.h"

namespace rm {

void Dynamite::start() { m_blowAt = engine().time().time() + fuse; }

void Dynamite::update() {
    float dt = engine().time().deltaTime();
    if (m_exploded || dt <= 0.0f) return;
    Vec3 p = transform().position();
    // A stick lying on the ground is left alone, but one thrown upwards from ground level still
    // takes off.
    if (p.y > groundHeight || velocity.y > 0.0f) {
        velocity.y -= gravity * dt;
        p += velocity * dt;
        if (p.y <= groundHeight) {
            p.y = groundHeight;
            velocity = Vec3(0.0f);
        }
        transform().setPosition(p);
    }
    if (engine().time().time() + 1e-6 >= m_blowAt) explode();
}

void Dynamite::explode() {
    if (m_exploded) return;
    // Set before any damage is dealt, so a call back into explode from what the blast triggers
    // returns at once.
    m_exploded = true;
    Vec3 c = transform().position();
    Log::debug("dynamite blast");
    ShooterSounds::at(engine(), "explosion", c);
    ShooterQueries::explosion(engine(), c, radius, force);
    auto falloff = [&](const Vec3& at) {
        float d = glm::length(at - c);
        // Linear: with damage 150 and radius 6, 3 m away takes 75 and 6 m or more takes nothing.
        return d >= radius ? 0.0f : damage * (1.0f - d / radius);
    };
    GameObject* by = thrower.get();
    for (CharacterDamage* ch : engine().findObjectsOfType<CharacterDamage>()) {
        // Measured to a point 1 m above the object's position.
        float dmg = falloff(ch->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
        // The extra 0.5 lifts the push upwards. Its strength is the full force at any distance;
        // only the damage falls off.
        if (dmg > 0.0f) ch->applyDamage(dmg, by, glm::normalize(ch->transform().position() - c + Vec3(0, 0.5f, 0)) * force);
    }
    for (FpsPlayer* p : engine().findObjectsOfType<FpsPlayer>()) {
        float dmg = falloff(p->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
        if (dmg > 0.0f) p->applyDamage(dmg);
    }
    GameObject* fx = engine().createObject("Explosion");
    fx->transform().setPosition(c);
    engine().destroy(fx, 2.0f);
    ShooterRules::of(engine()).effectSpawned(*fx, "Explosion");
    engine().destroy(&gameObject());
}

} // namespace rm
