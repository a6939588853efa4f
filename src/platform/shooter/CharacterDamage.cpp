/*
 * Takes hit points off a character and runs its death. Damage comes by direct call or by a
 * "Damage" message, which carries no attacker and no direction. A hit that leaves points over is
 * passed to the EnemyAI on the same object; one that uses them up goes to die, which chooses
 * between the ragdoll and a scripted fall.
 */
#include "platform/shooter/CharacterDamage.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterRegistry.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/ShooterQueries.h"

namespace rm {

CharacterDamage::~CharacterDamage() {
    if (m_registeredIn) CharacterRegistry::remove(m_registeredIn, this);
}

void CharacterDamage::awake() {
    m_registeredIn = &engine();
    CharacterRegistry::add(engine(), this);
    onMessage("Damage", [this](const MessageArg& a) { applyDamage(a.asFloat()); });
}

void CharacterDamage::applyDamage(float amount, GameObject* attacker, const Vec3& direction) {
    if (hitPoints <= 0.0f) return;
    hitPoints -= amount;
    if (attacker) m_lastAttacker = attacker;
    if (hitPoints > 0.0f) {
        if (auto* ai = gameObject().getComponent<EnemyAI>()) ai->onHit(attacker);
        return;
    }
    // The hit points are already at or below 0 here but isDead() is still false. While they stay
    // there, further damage dealt from the hook is ignored, so die is not entered a second time.
    ShooterRules::of(engine()).characterDying(*this);
    die(direction);
}

void CharacterDamage::die(const Vec3& direction) {
    m_dead = true;
    if (auto* ai = gameObject().getComponent<EnemyAI>()) ai->onDeath();
    // The parts stay shootable; only the living body is gone.
    if (ShooterQueries::setRagdoll(&gameObject(), true)) {
        ShooterQueries::push(&gameObject(), direction, aimPoint());
    } else if (gameObject().activeInHierarchy()) {
        Vec3 d = direction;
        d.y = 0.0f;
        // A blow with no horizontal part gives no side to fall to and could not be normalized, so
        // the body goes over backwards.
        if (glm::length(d) < 1e-4f) d = -transform().forward();
        // Up cross push gives the axis that tips the body towards the push: a push along +z gives
        // +x.
        Vec3 axis = glm::normalize(glm::cross(kUp, glm::normalize(d)));
        startSequence(fall(engine(), transform(), axis));
    }
    Log::debug(gameObject().name() + " died");
}

Sequence CharacterDamage::fall(Engine& engine, Transform& body, Vec3 axis) {
    // Tips over about the feet, away from the blow.
    const float duration = 0.5f;
    Quat start = body.rotation();
    float t = 0.0f;
    while (t < duration) {
        co_await nextFrame();
        t += engine.time().deltaTime();
        float k = t >= duration ? 1.0f : t / duration;
        // Squaring k makes the fall start slowly: 0.25 s in, k is 0.5 and the tilt 22.5 degrees.
        // The last step has k at exactly 1, so the body ends at a full 90.
        body.setRotation(angleAxis(90.0f * k * k, axis) * start);
    }
}

// The version is compared before m_head is followed, so the raw pointer is used only while the
// hierarchy is the one it was found in. Finding no head is remembered as well.
Vec3 CharacterDamage::aimPoint() const {
    // Every brain asks this of every target each frame: the search below the
    // body runs again only when something below it has changed.
    if (m_headVersion != gameObject().subtreeVersion() || (m_head && !m_head->isHead)) {
        m_head = nullptr;
        for (BodyPartDamage* part : gameObject().getComponentsInChildren<BodyPartDamage>())
            if (part->isHead) {
                m_head = part;
                break;
            }
        m_headVersion = gameObject().subtreeVersion();
    }
    if (m_head) return m_head->transform().position();
    return transform().position() + Vec3(0.0f, 1.3f, 0.0f);
}

void CharacterDamage::describe(Describer& d) const {
    d.field("hitPoints", hitPoints);
    d.field("isFriendly", isFriendly);
    d.field("dead", m_dead);
}

} // namespace rm
