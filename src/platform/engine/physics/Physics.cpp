/*
 * Answers scene queries by asking the engine's PhysicsWorld and translating its hits from body
 * listeners into components and GameObjects. The overloads without an engine look up
 * Engine::current() and forward to those that take one, so filtering happens in one place. A
 * missing engine or world gives an empty result, not an error. Ray hits pass through toHit, while
 * sphere overlaps need only a listener that belongs to a ColliderBody.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/ColliderBody.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

#include <cmath>

namespace rm {
namespace {

ColliderBody* owner(PhysicsBodyListener* l) { return ColliderBody::fromListener(l); }

// On false, out is left as it was, so callers must test the result before using it. A null or
// foreign listener fails the tag test in fromListener and gives no hit.
bool toHit(const RayHit& h, RaycastHit& out) {
    ColliderBody* b = owner(h.listener);
    if (!b || !b->owner().attached()) return false;
    out.collider = &b->owner();
    out.gameObject = &b->owner().gameObject();
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return true;
}

// PhysicsQueries reads a negative length as unlimited, so infinity and NaN both become -1, while
// 25 stays 25.
float bound(float d) { return std::isfinite(d) ? d : -1.0f; }

} // namespace

// Looked up on each call and not stored in the hit, so gameObject must still be alive.
Rigidbody* RaycastHit::rigidbody() const { return gameObject ? gameObject->getComponentInParent<Rigidbody>() : nullptr; }

PhysicsWorld* Physics::world(Engine& engine) { return engine.service<PhysicsWorld>(); }

std::optional<RaycastHit> Physics::raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = world(engine);
    if (!w) return std::nullopt;
    auto h = w->raycast(origin, direction, bound(maxDistance), layerMask, triggers);
    RaycastHit out;
    // Only the closest hit is asked for: when it is not an attached collider the answer is empty,
    // and nothing behind it is tried.
    if (!h || !toHit(*h, out)) return std::nullopt;
    return out;
}

std::vector<RaycastHit> Physics::raycastAll(Engine& engine, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = world(engine);
    if (!w) return out;
    for (const RayHit& h : w->raycastAll(origin, direction, bound(maxDistance), layerMask, triggers)) {
        RaycastHit r;
        if (toHit(h, r)) out.push_back(r);
    }
    return out;
}

std::vector<Component*> Physics::overlapSphere(Engine& engine, const Vec3& center, float radius, uint32_t layerMask,
                                               QueryTriggers triggers) {
    std::vector<Component*> out;
    PhysicsWorld* w = world(engine);
    if (!w) return out;
    thread_local std::vector<OverlapHit> hits;  // scratch: blasts query every frame
    // The buffer still holds the last query's hits on this thread; clearing drops them but keeps
    // the capacity.
    hits.clear();
    w->overlapSphere(center, radius, hits, layerMask, triggers);
    out.reserve(hits.size());
    // A listed body has a live, attached owner: bodies exist only between
    // its enable and disable.
    for (const OverlapHit& h : hits)
        if (ColliderBody* b = owner(h.listener)) out.push_back(&b->owner());
    return out;
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
    Engine* e = Engine::current();
    return e ? raycast(*e, origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
    Engine* e = Engine::current();
    return e ? raycastAll(*e, origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Component*> Physics::overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                               QueryTriggers triggers) {
    Engine* e = Engine::current();
    return e ? overlapSphere(*e, center, radius, layerMask, triggers) : std::vector<Component*>{};
}

} // namespace rm
