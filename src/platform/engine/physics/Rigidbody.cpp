/*
 * Keeps one object's rigid body settings in step with its colliders, and routes velocities and
 * forces to the physics world. A setting is stored in its field first, then refreshColliders()
 * walks the object and its children so that their colliders sync again. Velocity and force calls
 * go through liveBody() instead, which looks up the world and body id afresh each time, so no id
 * is cached here. Without a usable body, velocities wait in the pending fields while forces are
 * dropped.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/ColliderBody.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <cmath>

namespace rm {

ColliderBody* Rigidbody::primary() const {
    if (!attached()) return nullptr;
    // The first match wins: with two wanted colliders on the object, only the one listed first
    // receives velocities and forces.
    for (ColliderBody* b : ColliderBody::onObject(gameObject()))
        if (b->kind() != ColliderKind::Controller && b->wanted()) return b;
    return nullptr;
}

// Fills world and id only when it returns true. Callers pass both uninitialised, so they must not
// read them after false.
bool Rigidbody::liveBody(PhysicsWorld*& world, BodyId& id) const {
    ColliderBody* b = primary();
    if (!b && attached())
        Log::once(LogLevel::Warning, "physics.rigidbody.nocollider." + gameObject().name(),
                  "physics: Rigidbody on '" + gameObject().name() + "' has no collider of its own to move");
    if (!b || !b->hasBody() || !isActiveAndEnabled()) return false;
    world = b->world();
    id = b->id();
    return true;
}

namespace {
// This object's colliders and those below it, down to the next Rigidbody.
void syncBelow(GameObject& o, bool top) {
    // The walk stops at a nested Rigidbody, which governs its own subtree. The starting object is
    // exempt because it carries this very component.
    if (!top && o.getComponent<Rigidbody>()) return;
    for (ColliderBody* b : ColliderBody::onObject(o))
        if (b->kind() != ColliderKind::Controller) b->syncType();
    for (GameObject* c : o.children()) syncBelow(*c, false);
}
} // namespace

void Rigidbody::refreshColliders() {
    if (attached()) syncBelow(gameObject(), true);
}

void Rigidbody::onEnable() { refreshColliders(); }

void Rigidbody::onDisable() { refreshColliders(); }

void Rigidbody::setMass(float mass) {
    // Zero, negative, NaN and infinite masses leave the old mass in place, unlike the drag
    // setters, which fall back to 0.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::once(LogLevel::Warning, "physics.rigidbody.mass", "physics: a Rigidbody mass must be positive; kept");
        return;
    }
    m_mass = mass;
    refreshColliders();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (m_kinematic == kinematic) return;
    m_kinematic = kinematic;
    refreshColliders();
}

void Rigidbody::setUseGravity(bool on) {
    m_useGravity = on;
    refreshColliders();
}

void Rigidbody::setFreezeRotation(bool on) {
    m_freezeRotation = on;
    refreshColliders();
}

void Rigidbody::setDrag(float drag) {
    // There is no upper clamp here: -0.3 and NaN become 0, while 1.5 stays 1.5.
    m_drag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    refreshColliders();
}

void Rigidbody::setAngularDrag(float drag) {
    m_angularDrag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    refreshColliders();
}

Vec3 Rigidbody::velocity() const {
    PhysicsWorld* w;
    BodyId id;
    return liveBody(w, id) ? w->linearVelocity(id) : m_pendingVelocity;
}

void Rigidbody::setVelocity(const Vec3& v) {
    PhysicsWorld* w;
    BodyId id;
    // Only one of the two is written: with a live body the pending value stays as it was.
    if (liveBody(w, id)) w->setLinearVelocity(id, v);
    else m_pendingVelocity = v;
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w;
    BodyId id;
    return liveBody(w, id) ? w->angularVelocity(id) : m_pendingAngular;
}

void Rigidbody::setAngularVelocity(const Vec3& v) {
    PhysicsWorld* w;
    BodyId id;
    if (liveBody(w, id)) w->setAngularVelocity(id, v);
    else m_pendingAngular = v;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    PhysicsWorld* w;
    BodyId id;
    if (liveBody(w, id)) w->addForce(id, force, mode);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    // Turns the vector from the object's axes into world axes: on an object yawed 90 degrees about
    // Y, (0,0,1) is applied as (1,0,0).
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    PhysicsWorld* w;
    BodyId id;
    if (liveBody(w, id)) w->addTorque(id, torque, mode);
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    PhysicsWorld* w;
    BodyId id;
    if (liveBody(w, id)) w->addForceAtPosition(id, force, position, mode);
}

void Rigidbody::addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    PhysicsWorld* w;
    BodyId id;
    if (liveBody(w, id)) w->addExplosionForce(id, force, position, radius, upwardsModifier, mode);
}

void Rigidbody::describe(Describer& d) const {
    d.field("mass", m_mass);
    d.field("isKinematic", m_kinematic);
    d.field("useGravity", m_useGravity);
    // Reads through velocity(), so describing an object without a collider shows the pending value
    // and can log the warning from liveBody().
    ColliderBody::describeVec(d, "velocity", velocity());
}

} // namespace rm
