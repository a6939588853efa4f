/*
 * Runs ray, sweep and overlap queries against a Bullet collision world. Each query turns away
 * unusable input, then gives Bullet a callback whose needsCollision calls passes(), so layer,
 * trigger and ignore rules are settled before the exact shape test. Both ray queries get their end
 * point from rayEnd, and both overlap queries gather through TouchCollector. Results carry raw
 * Bullet object pointers, good only while those objects live. The sphere query reuses a member
 * shape and probe, so calls on one instance must not overlap in time; the capsule queries build
 * theirs on the stack.
 */
#include "platform/engine/physics/PhysicsQueries.h"

#include "platform/engine/physics/BulletConvert.h"

#include <algorithm>
#include <cmath>

namespace rm {
namespace {

// Bullet needs a real end point, so unlimited rays, and finite ones longer than this, are cut to
// this length.
constexpr btScalar kMaxRay = btScalar(1.0e5);

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// One shared bit between the body's filter group and the mask is enough: group 4 passes mask 6 but
// fails mask 3, and mask 0 finds nothing.
bool passes(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers, const btCollisionObject* ignore = nullptr) {
    if ((uint32_t(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore) return false;
    return triggers || !isTriggerObject(o);
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& a, const btVector3& b, uint32_t mask, bool triggers, const btCollisionObject* ignore)
        : ClosestRayResultCallback(a, b), mask(mask), triggers(triggers), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers, ignore); }
    uint32_t mask;
    bool triggers;
    const btCollisionObject* ignore;
};

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& a, const btVector3& b, uint32_t mask, bool triggers)
        : AllHitsRayResultCallback(a, b), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers); }
    uint32_t mask;
    bool triggers;
};

// Reduces the contact points Bullet reports, often several per pair, to one touch per object, the
// deepest. The search is linear, which suits the short lists a small probe produces.
struct TouchCollector : btCollisionWorld::ContactResultCallback {
    TouchCollector(const btCollisionObject* self, uint32_t mask, bool triggers, const btCollisionObject* ignore = nullptr)
        : self(self), ignore(ignore), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && passes(proxy, mask, triggers, ignore);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are near but still apart. Only a negative distance is
        // overlap, so surfaces that just meet at 0 do not count.
        if (cp.getDistance() >= 0) return 0;
        // The probe may arrive as either object of the pair. m_normalWorldOnB points from the
        // second object toward the first, so it is flipped when the probe is second.
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // Out of the other body toward ours.
        btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        for (auto& t : touches)
            if (t.object == other) {
                // Depth is the negated distance: after a point at -0.02, one at -0.05 replaces the
                // entry with depth 0.05, and one at -0.01 changes nothing.
                if (-cp.getDistance() > t.depth) t = {other, n, -cp.getDistance()};
                return 0;
            }
        touches.push_back({other, n, -cp.getDistance()});
        return 0;
    }
    struct Touch {
        const btCollisionObject* object;
        btVector3 normal;
        btScalar depth;
    };
    const btCollisionObject* self;
    const btCollisionObject* ignore;
    uint32_t mask;
    bool triggers;
    std::vector<Touch> touches;
};

struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
    CapsuleSweep(const btVector3& a, const btVector3& b, uint32_t mask, const btCollisionObject* ignore)
        : ClosestConvexResultCallback(a, b), mask(mask), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, false, ignore); }
    uint32_t mask;
    const btCollisionObject* ignore;
};

// The direction need not be unit length: from the origin along (0, 0, 2) with distance 5, the end
// is (0, 0, 5). The squared-length test keeps normalize from dividing by nearly zero. When ok
// comes back false, the returned vector means nothing.
btVector3 rayEnd(const Vec3& origin, const Vec3& direction, float maxDistance, bool& ok) {
    ok = finite(origin) && finite(direction) && glm::dot(direction, direction) > 1e-12f;
    if (!ok) return btVector3(0, 0, 0);
    btScalar len = (maxDistance < 0.0f || !std::isfinite(maxDistance)) ? kMaxRay : std::min(btScalar(maxDistance), kMaxRay);
    return toBt(origin) + toBt(glm::normalize(direction)) * len;
}

} // namespace

// The probe keeps a pointer to m_sphere, which is declared before it and so outlives it.
PhysicsQueries::PhysicsQueries(btCollisionWorld& world) : m_world(world) { m_sphereObject.setCollisionShape(&m_sphere); }

std::optional<PhysicsQueries::Ray> PhysicsQueries::closestRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                              uint32_t mask, bool triggers,
                                                              const btCollisionObject* ignore) const {
    bool ok;
    const btVector3 to = rayEnd(origin, direction, maxDistance, ok);
    // Zero is tested apart because rayEnd accepts it and would return the origin itself.
    if (!ok || maxDistance == 0.0f) return std::nullopt;
    const btVector3 from = toBt(origin);
    ClosestRay cb(from, to, mask, triggers, ignore);
    m_world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    Ray hit;
    hit.object = cb.m_collisionObject;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    // The hit fraction runs from 0 at the origin to 1 at the end, so 0.25 of a 20-unit ray is 5
    // units.
    hit.distance = float(cb.m_closestHitFraction * (to - from).length());
    return hit;
}

std::vector<PhysicsQueries::Ray> PhysicsQueries::allRays(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                         uint32_t mask, bool triggers) const {
    std::vector<Ray> out;
    bool ok;
    const btVector3 to = rayEnd(origin, direction, maxDistance, ok);
    if (!ok || maxDistance == 0.0f) return out;
    const btVector3 from = toBt(origin);
    AllRay cb(from, to, mask, triggers);
    m_world.rayTest(from, to, cb);
    const btScalar len = (to - from).length();
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        const btCollisionObject* o = cb.m_collisionObjects[i];
        const float d = float(cb.m_hitFractions[i] * len);
        // A mesh can be crossed several times; keep its nearest crossing.
        auto same = std::find_if(out.begin(), out.end(), [&](const Ray& h) { return h.object == o; });
        // Bullet's hits are not in distance order, so a later one may be nearer: crossings of one
        // mesh at 7, 3 and 9 leave 3.
        if (same != out.end() && same->distance <= d) continue;
        Ray hit;
        hit.object = o;
        hit.point = toGlm(cb.m_hitPointWorld[i]);
        hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld[i]));
        hit.distance = d;
        if (same != out.end()) *same = hit;
        else out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const Ray& a, const Ray& b) { return a.distance < b.distance; });
    return out;
}

int PhysicsQueries::sphereTouches(const Vec3& center, float radius, uint32_t mask, bool triggers,
                                  std::vector<const btCollisionObject*>& out) {
    // Written as !(radius > 0) so that NaN is refused too; radius <= 0 would let it through.
    if (!finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return 0;
    m_sphere.setUnscaledRadius(radius);
    m_sphereObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    TouchCollector cb(&m_sphereObject, mask, triggers);
    m_world.contactTest(&m_sphereObject, cb);
    for (auto& t : cb.touches) out.push_back(t.object);
    return int(cb.touches.size());
}

std::optional<PhysicsQueries::Sweep> PhysicsQueries::sweepCapsule(float radius, float height, const Vec3& from,
                                                                  const Vec3& to, uint32_t mask,
                                                                  const btCollisionObject* ignore) const {
    if (!finite(from) || !finite(to) || !(radius > 0.0f)) return std::nullopt;
    const btVector3 a = toBt(from), b = toBt(to);
    // Travel shorter than about 1e-6 units has no usable direction, so it counts as no sweep.
    if ((b - a).length2() < btScalar(1e-12)) return std::nullopt;
    // btCapsuleShape takes the length between the cap centres, not the full height: radius 0.5 and
    // height 2 give 1. A height below two radii gives 0, which leaves a sphere.
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    CapsuleSweep cb(a, b, mask, ignore);
    m_world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                            btTransform(btQuaternion::getIdentity(), b), cb, 0.0f);
    if (!cb.hasHit()) return std::nullopt;
    Sweep hit;
    hit.object = cb.m_hitCollisionObject;
    hit.point = toGlm(cb.m_hitPointWorld);
    btVector3 n = cb.m_hitNormalWorld;
    // The normal must face the swept capsule, so one that points along the motion is turned round:
    // moving along +x, (1, 0, 0) becomes (-1, 0, 0).
    if (n.dot(b - a) > 0) n = -n;
    // A zero normal stays zero, since normalizing it would divide by zero.
    hit.normal = n.length2() > 0 ? toGlm(n.normalized()) : Vec3(0.0f);
    hit.fraction = float(cb.m_closestHitFraction);
    return hit;
}

int PhysicsQueries::capsuleTouches(float radius, float height, const Vec3& center, uint32_t mask,
                                   const btCollisionObject* ignore, std::vector<Touch>& out) const {
    if (!finite(center) || !(radius > 0.0f)) return 0;
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    // Passing false leaves triggers out, as in the sweep, so they never count as something the
    // capsule stands inside.
    TouchCollector cb(&probe, mask, false, ignore);
    m_world.contactTest(&probe, cb);
    for (auto& t : cb.touches) out.push_back({t.object, toGlm(t.normal), float(t.depth)});
    return int(cb.touches.size());
}

} // namespace rm
