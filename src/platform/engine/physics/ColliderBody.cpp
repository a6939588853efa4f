/*
 * Links a collider component to its body in the PhysicsWorld. enable() builds a BodyDef from the
 * shape, transform and any Rigidbody, and disable() destroys the body again. Around each step,
 * beforePhysicsStep() pushes outside transform changes into the world and afterPhysicsStep()
 * writes the simulated pose back; a stamp of the transform chain tells the two apart. Events come
 * back through onPhysicsEvent(), which hands them to the object's components. Scale and layer are
 * cached here and compared before a step.
 */
#include "platform/engine/physics/ColliderBody.h"

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
#include <cstdint>

namespace rm {

ColliderBody::ColliderBody(Component& owner, ColliderKind kind) : m_owner(&owner), m_kind(kind) {
    switch (kind) {
    case ColliderKind::Box: m_shape.kind = ShapeKind::Box; break;
    case ColliderKind::Sphere: m_shape.kind = ShapeKind::Sphere; break;
    case ColliderKind::Capsule:
    case ColliderKind::Controller: m_shape.kind = ShapeKind::Capsule; break;
    case ColliderKind::Mesh: m_shape.kind = ShapeKind::Mesh; break;
    }
}

// The world holds this object as the body's listener, so the body must go before the listener
// does.
ColliderBody::~ColliderBody() {
    if (m_world) m_world->destroyBody(m_id);
}

// A collider type needs a branch here to be found by onObject(). A null component fails every cast
// and gives null.
ColliderBody* ColliderBody::of(Component* c) {
    if (auto* b = dynamic_cast<BoxCollider*>(c)) return &b->body();
    if (auto* s = dynamic_cast<SphereCollider*>(c)) return &s->body();
    if (auto* k = dynamic_cast<CapsuleCollider*>(c)) return &k->body();
    if (auto* mc = dynamic_cast<MeshCollider*>(c)) return &mc->body();
    if (auto* cc = dynamic_cast<CharacterController*>(c)) return &cc->body();
    return nullptr;
}

std::vector<ColliderBody*> ColliderBody::onObject(const GameObject& object) {
    std::vector<ColliderBody*> out;
    for (auto& c : object.components())
        if (!c->isDestroyed())
            if (ColliderBody* b = of(c.get())) out.push_back(b);
    return out;
}

void ColliderBody::describeVec(Describer& d, std::string_view key, const Vec3& v) {
    d.beginObject(key);
    d.field("x", double(v.x));
    d.field("y", double(v.y));
    d.field("z", double(v.z));
    d.endObject();
}

std::string_view ColliderBody::kindName(ColliderKind kind) {
    switch (kind) {
    case ColliderKind::Box: return "box";
    case ColliderKind::Sphere: return "sphere";
    case ColliderKind::Capsule: return "capsule";
    case ColliderKind::Mesh: return "mesh";
    case ColliderKind::Controller: return "controller";
    }
    return "";
}

// Mixes the version and address of each transform from t up to the root, so a change to an
// ancestor or a new parent also alters the stamp.
uint64_t ColliderBody::chainStamp(const Transform& t) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h ^= uint64_t(p->version()) + uint64_t(reinterpret_cast<uintptr_t>(p));
        h *= 1099511628211ull;
    }
    return h;
}

// Picks how the body takes part in the simulation. rbOut is set only for the primary collider of
// an active Rigidbody on the same object; that one body carries the mass, damping and velocities.
BodyType ColliderBody::desiredType(Rigidbody** rbOut) const {
    *rbOut = nullptr;
    if (m_kind == ColliderKind::Controller) return BodyType::Kinematic;
    GameObject& go = m_owner->gameObject();
    Rigidbody* rb = go.getComponent<Rigidbody>();
    if (!rb || !rb->isActiveAndEnabled()) {
        // Below a simulated body it rides along, so triggers on a moving
        // thing still see static geometry.
        for (GameObject* p = go.parent(); p; p = p->parent())
            if (Rigidbody* up = p->getComponent<Rigidbody>(); up && up->isActiveAndEnabled()) return BodyType::Kinematic;
        return BodyType::Static;
    }
    if (rb->primary() != this) return BodyType::Kinematic;  // rides along with the simulated one
    *rbOut = rb;
    return rb->isKinematic() ? BodyType::Kinematic : BodyType::Dynamic;
}

// Finds the body this one rides on: the primary collider of the nearest active Rigidbody,
// searching from this object upward. The primary itself has no carrier.
ColliderBody* ColliderBody::carrier() const {
    if (m_kind == ColliderKind::Controller) return nullptr;
    for (GameObject* o = &m_owner->gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
            ColliderBody* p = rb->primary();
            return p != this ? p : nullptr;
        }
    return nullptr;
}

// Parts of one simulated thing never touch each other (a sensor under a
// crate does not sense the crate).
void ColliderBody::linkCarrier() {
    if (!hasBody()) return;
    ColliderBody* c = carrier();
    // Ids mean something only within one world, so a carrier without a body or in another world
    // counts as none.
    const BodyId want = (c && c->hasBody() && c->world() == m_world) ? c->id() : BodyId{};
    if (want == m_carrier) return;
    // The old pair must collide again before the new carrier is recorded, because m_carrier is the
    // only note of which pair was ignored.
    if (m_carrier) m_world->setIgnoreCollision(m_id, m_carrier, false);
    m_carrier = want;
    if (want) m_world->setIgnoreCollision(m_id, want, true);
}

// Applies the cached m_scale to the local shape, so m_scale must be up to date before the call.
// m_shape stays unscaled, and repeated calls do not compound.
ShapeDef ColliderBody::worldShape() const {
    ShapeDef s = m_shape;
    const Vec3 scale = glm::abs(m_scale);
    // The signed scale is used here, so on a mirrored object the offset changes side, while radii
    // and half extents use the absolute scale.
    s.center = m_shape.center * m_scale;
    switch (s.kind) {
    case ShapeKind::Box: s.halfExtents = m_shape.halfExtents * scale; break;
    case ShapeKind::Sphere: s.radius = m_shape.radius * std::max({scale.x, scale.y, scale.z}); break;
    case ShapeKind::Capsule:
        if (m_kind == ColliderKind::Controller) break;  // the controller keeps its own units
        {
            const int a = std::clamp(s.axis, 0, 2);
            const float along = scale[a];
            // The radius takes the larger of the two scales across the axis. Radius 0.5 and height
            // 2 along y at scale (2, 3, 1) become radius 1 and height 6.
            const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            s.radius = m_shape.radius * across;
            s.height = m_shape.height * along;
        }
        break;
    case ShapeKind::Mesh:
        for (Vec3& v : s.vertices) v *= m_scale;
        break;
    }
    // bodyPose() already puts a controller's centre into the position; keeping it in the shape as
    // well would offset the capsule twice.
    if (m_kind == ColliderKind::Controller) s.center = Vec3(0.0f);
    return s;
}

void ColliderBody::bodyPose(Vec3& position, Quat& rotation) const {
    const Transform& t = m_owner->transform();
    if (m_kind == ColliderKind::Controller) {
        // Upright whatever the object's turn; the centre turns with it.
        position = t.position() + t.rotation() * m_shape.center;
        rotation = Quat(1, 0, 0, 0);
    } else {
        position = t.position();
        rotation = t.rotation();
    }
}

void ColliderBody::enable() {
    if (!m_owner->attached()) return;
    m_wanted = true;
    // A second call leaves the existing body alone, so enabling twice does not create two.
    if (hasBody()) return;
    m_world = m_owner->engine().service<PhysicsWorld>();
    if (!m_world) {
        Log::once(LogLevel::Warning, "physics.noworld", "physics: no PhysicsWorld in this engine; colliders take no part");
        return;
    }
    if (m_kind == ColliderKind::Mesh && m_shape.indices.empty()) {
        // With the world pointer cleared, disable() and the destructor treat this collider as
        // having no body. setShape() calls enable() again once a mesh is given.
        m_world = nullptr;  // waits for setMesh
        return;
    }

    const Transform& t = m_owner->transform();
    // Must come before worldShape(), which reads m_scale.
    m_scale = t.lossyScale();
    m_layer = m_owner->gameObject().layer();
    Rigidbody* rb = nullptr;
    BodyDef def;
    def.type = desiredType(&rb);
    def.shape = worldShape();
    bodyPose(def.position, def.rotation);
    def.isTrigger = m_trigger;
    def.layer = m_layer;
    def.listener = this;
    if (rb) {
        def.mass = rb->m_mass;
        def.useGravity = rb->m_useGravity;
        def.freezeRotation = rb->m_freezeRotation;
        def.linearDamping = rb->m_drag;
        def.angularDamping = rb->m_angularDrag;
        def.linearVelocity = rb->m_pendingVelocity;
        def.angularVelocity = rb->m_pendingAngular;
    }
    m_id = m_world->createBody(def);
    m_carrier = BodyId{};
    // Needs the new m_id, so it can run only after createBody().
    linkCarrier();
    if (rb) {
        // The velocities went in with the BodyDef; clearing them keeps a later applyRigidbody()
        // from applying them again.
        rb->m_pendingVelocity = Vec3(0.0f);
        rb->m_pendingAngular = Vec3(0.0f);
    }
    m_stamp = chainStamp(t);
    // The Rigidbody found from this object is told that its set of colliders changed. A controller
    // is left out, since it is kinematic whatever Rigidbody is around it.
    if (m_kind != ColliderKind::Controller)
        if (Rigidbody* owning = m_owner->gameObject().getComponentInParent<Rigidbody>()) owning->refreshColliders();
}

void ColliderBody::disable() {
    m_wanted = false;
    if (!m_world) return;
    // Only a body keeps the world pointer: the world tells bodies when it
    // goes, not former owners.
    PhysicsWorld* world = m_world;
    BodyId id = m_id;
    // Cleared before destroyBody(), because handlers run inside it: a nested disable() then
    // returns at once and the body is not destroyed twice.
    m_id = BodyId{};
    m_world = nullptr;
    // Exits reach the others from inside destroyBody, while we still exist.
    world->destroyBody(id);
    m_carrier = BodyId{};
    if (m_owner->attached() && m_kind != ColliderKind::Controller)
        if (Rigidbody* rb = m_owner->gameObject().getComponentInParent<Rigidbody>()) rb->refreshColliders();
}

void ColliderBody::setTrigger(bool trigger) {
    m_trigger = trigger;
    if (hasBody()) m_world->setTrigger(m_id, trigger);
}

void ColliderBody::setShape(ShapeDef shape) {
    m_shape = std::move(shape);
    if (hasBody()) {
        m_world->setShape(m_id, worldShape());
        // The pose goes along with the shape because a controller's centre lives in its pose;
        // setting the shape alone would leave the capsule at the old centre.
        pushPose();
    } else if (m_kind == ColliderKind::Mesh && m_owner->attached() && m_owner->isActiveAndEnabled()) {
        enable();  // the mesh it was waiting for
    }
}

void ColliderBody::syncType() {
    if (!hasBody()) return;
    Rigidbody* rb = nullptr;
    const BodyType type = desiredType(&rb);
    if (m_world->type(m_id) != type) {
        m_world->setType(m_id, type);
        // A static or kinematic body takes its place from the transform. A dynamic one keeps the
        // pose the simulation has reached.
        if (type != BodyType::Dynamic) pushPose();
    }
    // Runs after setType(), since pending velocities are handed over only if the world already
    // reports the body as dynamic.
    applyRigidbody(rb);
    linkCarrier();
}

void ColliderBody::applyRigidbody(Rigidbody* rb) {
    if (!rb || !hasBody()) return;
    m_world->setMass(m_id, rb->m_mass);
    m_world->setUseGravity(m_id, rb->m_useGravity);
    m_world->setFreezeRotation(m_id, rb->m_freezeRotation);
    m_world->setDamping(m_id, rb->m_drag, rb->m_angularDrag);
    // Until the body is dynamic the pending velocities are kept for later. A zero one counts as no
    // request, so the body's current velocity is left as it is.
    if (m_world->type(m_id) == BodyType::Dynamic) {
        // What was asked of the body before it simulated.
        if (rb->m_pendingVelocity != Vec3(0.0f)) m_world->setLinearVelocity(m_id, rb->m_pendingVelocity);
        if (rb->m_pendingAngular != Vec3(0.0f)) m_world->setAngularVelocity(m_id, rb->m_pendingAngular);
        rb->m_pendingVelocity = rb->m_pendingAngular = Vec3(0.0f);
    }
}

void ColliderBody::pushPose(bool moved) {
    if (!hasBody()) return;
    Vec3 p;
    Quat q;
    bodyPose(p, q);
    m_world->setPose(m_id, p, q, !moved);
    // Retaking the stamp marks this pose as known, so the next step does not push it again.
    m_stamp = chainStamp(m_owner->transform());
}

void ColliderBody::beforePhysicsStep(PhysicsWorld& world, BodyId id) {
    GameObject& go = m_owner->gameObject();
    // The layer is not part of the stamp, so it is compared before the early return; otherwise a
    // layer change on a resting object would go unnoticed.
    if (go.layer() != m_layer) {
        m_layer = go.layer();
        world.setLayer(id, m_layer);
    }
    const Transform& t = m_owner->transform();
    const uint64_t stamp = chainStamp(t);
    if (stamp == m_stamp) return;
    const Vec3 scale = t.lossyScale();
    // The shape is rebuilt only when the scale differs; a plain move or turn needs just the new
    // pose.
    if (scale != m_scale) {
        m_scale = scale;
        world.setShape(id, worldShape());
    }
    pushPose();
}

void ColliderBody::afterPhysicsStep(PhysicsWorld& world, BodyId id) {
    Transform& t = m_owner->transform();
    t.setPosition(world.position(id));
    t.setRotation(world.rotation(id));
    // Our own write must not look like an outside change, or the next step would push the
    // simulated pose back into the world.
    m_stamp = chainStamp(t);
}

void ColliderBody::onPhysicsEvent(PhysicsWorld&, const PhysicsEvent& e) {
    auto* other = fromListener(e.otherListener);
    // Either side may have no component to report, or may already be off its object; gameObject()
    // is asked for only after both are known to be attached.
    if (!other || !m_owner->attached() || !other->m_owner->attached()) return;
    GameObject& self = m_owner->gameObject();
    Contact c;
    c.other = &other->m_owner->gameObject();
    c.collider = m_owner;
    c.otherCollider = other->m_owner;
    c.point = e.point;
    c.normal = e.normal;
    c.relativeVelocity = e.relativeVelocity;

    // Every component of the object hears it, enabled or not (a disabled
    // one may want to wake on it). Handlers may add components: snapshot.
    std::vector<Component*> targets;
    targets.reserve(self.components().size());
    for (auto& comp : self.components()) targets.push_back(comp.get());
    auto weak = self.aliveToken();
    for (Component* comp : targets) {
        // The token is tested first because self dangles once a handler has destroyed the object.
        // If the object is merely inactive, the remaining components do not hear the event.
        if (weak.expired() || !self.activeInHierarchy()) return;  // a handler put it away
        if (comp->isDestroyed()) continue;
        switch (e.type) {
        case PhysicsEventType::TriggerEnter: comp->onTriggerEnter(c); break;
        case PhysicsEventType::TriggerStay: comp->onTriggerStay(c); break;
        case PhysicsEventType::TriggerExit: comp->onTriggerExit(c); break;
        case PhysicsEventType::CollisionEnter: comp->onCollisionEnter(c); break;
        }
    }
}

// Drops the handles without calling destroyBody(), so that disable() and the destructor do not
// reach into a world that is gone.
void ColliderBody::onPhysicsWorldGone() {
    m_world = nullptr;
    m_id = BodyId{};
    m_carrier = BodyId{};
}

} // namespace rm
