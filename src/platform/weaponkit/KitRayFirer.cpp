/*
 * Fires a burst of instant rays and acts on what they strike. fire() clears the last shot, bends
 * each ray, takes the first hit outside the ignored tree, then pushes, marks and damages it. Each
 * ray leaves a result, hit or miss, which stays readable until the next firing.
 */
#include "platform/weaponkit/KitRayFirer.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"

namespace rm {

bool KitRayFirer::ignored(const GameObject* o) const {
    const GameObject* root = ignoreRoot.get();
    if (!root) return false;
    // Starts at the object itself, so the root counts as well as everything below it.
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

int KitRayFirer::fire() {
    Engine& e = engine();
    Transform& t = transform();
    const Vec3 origin = t.position();
    const Vec3 fwd = t.forward(), right = t.right(), up = t.up();
    const float spread = inaccuracy < 0.0f ? -inaccuracy : inaccuracy;
    m_last = Shot{};
    ++m_shots;
    for (int i = 0; i < projectilecount; ++i) {
        const float sx = e.random().range(-spread, spread);
        const float sy = e.random().range(-spread, spread);
        RayResult r;
        // The offsets are slopes across the forward axis, not angles: 0.02 is 2 units aside at 100
        // units ahead.
        r.direction = glm::normalize(fwd + right * sx + up * sy);
        ++m_last.rays;
        for (const RaycastHit& h : Physics::raycastAll(e, origin, r.direction, range, layerMask)) {
            if (!h.gameObject || ignored(h.gameObject)) continue;
            r.hit = true;
            r.distance = h.distance;
            r.point = h.point;
            r.object = h.gameObject->name();
            if (Rigidbody* rb = h.rigidbody()) rb->addForceAtPosition(r.direction * force, h.point);
            GameObject* target = h.gameObject;
            auto effect = impactEffects.find(target->tag());
            const KitPrefab& make = effect != impactEffects.end() ? effect->second : defaultImpact;
            // A zero normal gives no facing, so the effect then looks back along the ray.
            const Vec3 n = glm::length(h.normal) > 0.0f ? h.normal : -r.direction;
            makeFrom(make, e, h.point, lookRotation(n));
            target->sendMessageUpwards("Damage", damage);
            // Ends the ray at its first accepted hit, so later ones in the list get no push,
            // effect or damage.
            break;
        }
        if (r.hit) {
            ++m_last.hits;
            // 0 stands for no hit yet, so the first hit replaces it whatever its distance.
            if (m_last.nearest == 0.0f || r.distance < m_last.nearest) m_last.nearest = r.distance;
        }
        m_last.results.push_back(std::move(r));
    }
    return m_last.hits;
}

void KitRayFirer::describe(Describer& d) const {
    d.field("shots", m_shots);
    d.field("inaccuracy", inaccuracy);
    d.field("lastHits", m_last.hits);
    d.field("lastDistance", m_last.nearest);
    for (const RayResult& r : m_last.results)
        if (r.hit) {
            d.field("lastObject", r.object);
            break;
        }
}

} // namespace rm
