/*
 * Answers ray and sight questions and applies pushes through the physics layer. The ray, sight and
 * explosion queries first check that a physics world exists and otherwise give a neutral answer.
 * Whose collider was hit is judged by its topmost parent, so a hit on a child counts as one on the
 * whole object.
 */
#include "platform/shooter/ShooterQueries.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"

#include <algorithm>

namespace rm {

namespace {
const GameObject* rootOf(const GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}
}  // namespace

bool ShooterQueries::hasPhysics(Engine& engine) { return Physics::world(engine) != nullptr; }

// The first hit left after filtering is returned, so this relies on raycastAll listing the nearest
// hits first. ignoreRoot must be a topmost object, as it is compared with the hit's topmost
// parent.
std::optional<QueryHit> ShooterQueries::raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float range,
                                                uint32_t layerMask, const GameObject* ignoreRoot) {
    if (!hasPhysics(engine)) return std::nullopt;
    for (const RaycastHit& h : Physics::raycastAll(engine, origin, direction, range, layerMask)) {
        if (!h.gameObject || (ignoreRoot && rootOf(h.gameObject) == ignoreRoot)) continue;
        return QueryHit{h.gameObject, h.point, h.normal, h.distance};
    }
    return std::nullopt;
}

bool ShooterQueries::lineOfSight(Engine& engine, const Vec3& from, const Vec3& to, const GameObject* rootA,
                                 const GameObject* rootB) {
    if (!hasPhysics(engine)) return true;
    Vec3 d = to - from;
    float len = glm::length(d);
    // Guards the division by len below when the points coincide.
    if (len < 1e-4f) return true;
    for (const RaycastHit& h : Physics::raycastAll(engine, from, d / len, len)) {
        const GameObject* r = rootOf(h.gameObject);
        if (r != rootA && r != rootB) return false;
    }
    return true;
}

void ShooterQueries::push(GameObject* object, const Vec3& impulse, const Vec3& point) {
    if (!object) return;
    Rigidbody* rb = object->getComponentInParent<Rigidbody>();
    if (rb && !rb->isKinematic()) rb->addForceAtPosition(impulse, point, ForceMode::Impulse);
}

void ShooterQueries::explosion(Engine& engine, const Vec3& center, float radius, float force) {
    if (!hasPhysics(engine)) return;
    std::vector<Rigidbody*> done;
    for (Component* c : Physics::overlapSphere(engine, center, radius)) {
        Rigidbody* rb = c->gameObject().getComponentInParent<Rigidbody>();
        // Several colliders can belong to one body, so bodies already pushed are skipped;
        // otherwise a body with three colliders would get the impulse three times.
        if (!rb || rb->isKinematic() || std::find(done.begin(), done.end(), rb) != done.end()) continue;
        done.push_back(rb);
        rb->addExplosionForce(force, center, radius, 1.0f, ForceMode::Impulse);
    }
}

bool ShooterQueries::setRagdoll(GameObject* root, bool limp) {
    if (!root) return false;
    auto bodies = root->getComponentsInChildren<Rigidbody>(true);
    // Kinematic bodies ignore forces, so going limp means clearing the flag, hence the inversion.
    for (Rigidbody* rb : bodies) rb->setIsKinematic(!limp);
    return !bodies.empty();
}

} // namespace rm
