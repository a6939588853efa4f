/*
 * Casts a weapon's rays and carries out what a hit does. A ray that meets something becomes a
 * ShotHit, and the object's layer then decides the order of damage, effect, push and game rule.
 * Damage and rules may destroy the object, so a guard reference is checked after the damage or an
 * early rule before going on.
 */
#include "platform/shooter/WeaponHitHandler.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/ShooterQueries.h"
#include "platform/shooter/ShooterSounds.h"

namespace rm {

namespace {
GameObject* rootOf(GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}
}  // namespace

bool WeaponHitHandler::fireRay(const Vec3& origin, const Vec3& direction, float range, float damage, float force) {
    ++m_rays;
    // Unit length matters, as the push is direction times force: a force of 2 must give an impulse
    // of length 2.
    Vec3 dir = glm::normalize(direction);
    auto hit = ShooterQueries::raycast(engine(), origin, dir, range, layerMask, ShooterQueries::bodyOf(&gameObject()));
    if (!hit || !hit->object) return false;
    ShotHit s;
    s.object = hit->object;
    s.point = hit->point;
    s.normal = hit->normal;
    s.distance = hit->distance;
    s.direction = dir;
    s.damage = damage;
    s.force = force;
    resolve(s);
    return true;
}

void WeaponHitHandler::resolve(const ShotHit& hit) {
    if (!hit.object || hit.object->isDestroyed()) return;
    ++m_landed;
    auto hook = [&](HitPhase phase) {
        ShooterRules::of(engine()).weaponHit(*this, hit, phase);
    };
    // The hooks may end the level or destroy the object: keep a guard.
    Ref<GameObject> target(hit.object);
    switch (hit.object->layer()) {
    case kWorldLayer:
        // The world layer is the one case where the game's rule runs first, so it can remove the
        // object and with it the dust and push.
        hook(HitPhase::BeforeFramework);
        if (!target) return;
        impact(hit, "ImpactDust");
        ShooterQueries::push(hit.object, hit.direction * hit.force, hit.point);
        break;
    case kBreakableLayer:
        hit.object->sendMessage("Damage", hit.damage);
        // A breakable destroyed by its damage gets no splinters, push or game rule, since the
        // guard is empty by then.
        if (!target) return;
        impact(hit, "ImpactSplinters");
        ShooterQueries::push(hit.object, hit.direction * hit.force, hit.point);
        hook(HitPhase::AfterFramework);
        break;
    case kCharacterLayer: {
        Log::debug(hit.object->name() + " go hit");
        ++m_characterHits;
        GameObject* attacker = rootOf(&gameObject());
        // A body part on the hit object takes precedence; the parents are searched for the
        // character only when there is none, so just one of the two paths runs per ray.
        if (auto* part = hit.object->getComponent<BodyPartDamage>()) {
            part->hit(hit.damage, attacker, true, hit.direction * hit.force);
        } else if (auto* ch = hit.object->getComponentInParent<CharacterDamage>()) {
            ch->applyDamage(hit.damage, attacker, hit.direction * hit.force);
        }
        if (!target) return;
        impact(hit, "ImpactBlood");
        ShooterQueries::push(hit.object, hit.direction * hit.force, hit.point);
        hook(HitPhase::AfterFramework);
        break;
    }
    default:
        impact(hit, "ImpactDust");
        ShooterQueries::push(hit.object, hit.direction * hit.force, hit.point);
        hook(HitPhase::AfterFramework);
        break;
    }
}

void WeaponHitHandler::impact(const ShotHit& hit, const char* kind) {
    if (!impactEffects) return;
    GameObject* fx = engine().createObject(kind);
    fx->transform().setPosition(hit.point + hit.normal * 0.01f);
    // A zero normal gives no direction to face, so the effect then keeps its default rotation.
    if (glm::length(hit.normal) > 0.5f) fx->transform().setRotation(lookRotation(hit.normal));
    // Destruction is scheduled with a delay, so the rule on the next line still gets a live
    // object.
    engine().destroy(fx, kImpactLifetime);
    ShooterRules::of(engine()).effectSpawned(*fx, kind);
    ShooterSounds::variantAt(engine(), std::string_view(kind) == "ImpactBlood" ? "blood_impact" : "ricochet", hit.point, 0.5f);
}

void WeaponHitHandler::describe(Describer& d) const {
    d.field("raysFired", m_rays);
    d.field("raysLanded", m_landed);
}

} // namespace rm
