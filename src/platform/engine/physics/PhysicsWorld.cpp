/*
 * Runs a Bullet dynamics world behind generation-checked body ids and turns its contacts into
 * trigger and collision events for the listeners that own the bodies. Bodies sit in reusable
 * slots; each Bullet body carries its slot index as user index, which is how contacts and query
 * results are mapped back to ids. A step calls the listeners' pre-step hooks, simulates once,
 * compares the touching pairs with those of the step before, queues events and hands solved poses
 * back. Queued events reach listeners when deliverEvents() runs, while destroyBody() sends its
 * trigger exits at once. Changes of type, shape, layer or trigger state take the body out of the
 * world and add it again, because Bullet caches what depends on them.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/PhysicsBodyListener.h"
#include "platform/engine/physics/PhysicsQueries.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace rm {
namespace {

// Solid pairs closer than this count as touching for collision events: a
// resting contact hovers around zero and must not flicker.
constexpr btScalar kContactSlop = btScalar(0.01);

// Incoming vectors and rotations are tested with these before they reach Bullet, where one NaN
// would spread through the solver to other bodies.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Reads back the flag that applyType() sets from Slot::trigger.
bool isTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// A body's shape with whatever it borrows (mesh arrays must outlive it).
struct ShapeHolder {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // The mesh array keeps raw pointers into these two vectors. Moving a ShapeHolder hands over
    // the same heap buffers, so the pointers stay good; growing a vector after the array is built
    // would break them.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Set only for a real triangle mesh. The small box used for bad mesh data leaves it false, so
    // such a body may still be dynamic.
    bool concave = false;
};

// Builds the Bullet shape and never returns a null one for the kinds handled here: bad sizes are
// raised to a minimum and a bad mesh becomes a small box.
ShapeHolder makeShape(const ShapeDef& d) {
    ShapeHolder h;
    // NaN, infinity, zero and negative sizes all end up at the minimum, so a half extent of -2
    // becomes 0.001.
    auto positive = [](float v, float minimum) { return std::isfinite(v) && v > minimum ? v : minimum; };
    switch (d.kind) {
    case ShapeKind::Box: {
        btVector3 he(positive(d.halfExtents.x, 0.001f), positive(d.halfExtents.y, 0.001f), positive(d.halfExtents.z, 0.001f));
        auto box = std::make_unique<btBoxShape>(he);
        // The margin lives inside the box; thin boxes need a thinner one.
        btScalar smallest = std::min({he.x(), he.y(), he.z()});
        // A smallest half extent of 0.05 gets a margin of 0.025, so the margin never takes up the
        // whole thickness.
        if (smallest < btScalar(0.08)) box->setMargin(smallest * btScalar(0.5));
        h.shape = std::move(box);
        break;
    }
    case ShapeKind::Sphere:
        h.shape = std::make_unique<btSphereShape>(positive(d.radius, 0.001f));
        break;
    case ShapeKind::Capsule: {
        float r = positive(d.radius, 0.001f);
        // Bullet's capsule height leaves out the two caps. A total height of 2 with radius 0.5
        // gives a cylinder of 1; a height of 0.8 with the same radius would be negative and is
        // clamped to 0, which leaves a sphere.
        float cyl = std::max(0.0f, positive(d.height, 0.0f) - 2.0f * r);
        // Axis 0 is X and 2 is Z; any other value falls through to Bullet's default, the Y axis.
        if (d.axis == 0) h.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d.axis == 2) h.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else h.shape = std::make_unique<btCapsuleShape>(r, cyl);
        break;
    }
    case ShapeKind::Mesh: {
        const size_t nv = d.vertices.size();
        bool ok = nv >= 3 && d.indices.size() >= 3;
        // One index outside the vertex list rejects the whole mesh, since Bullet reads vertices by
        // index without a range check.
        for (uint32_t i : d.indices) ok = ok && i < nv;
        if (!ok) {
            Log::once(LogLevel::Warning, "physics.mesh.bad",
                      "physics: a mesh shape has no triangles or bad indices; using a small box");
            h.shape = std::make_unique<btBoxShape>(btVector3(0.01f, 0.01f, 0.01f));
            break;
        }
        h.vertices.reserve(nv * 3);
        for (const Vec3& v : d.vertices) {
            h.vertices.push_back(v.x);
            h.vertices.push_back(v.y);
            h.vertices.push_back(v.z);
        }
        // Left-over indices that do not fill a triangle are dropped: 8 indices make 2 triangles
        // and use the first 6.
        const size_t tris = d.indices.size() / 3;
        h.indices.assign(d.indices.begin(), d.indices.begin() + long(tris * 3));
        // Built after both vectors are full, because it stores their data pointers and the strides
        // between entries rather than a copy.
        h.meshArray = std::make_unique<btTriangleIndexVertexArray>(int(tris), h.indices.data(), int(3 * sizeof(int)), int(nv),
                                                                   h.vertices.data(), int(3 * sizeof(btScalar)));
        h.shape = std::make_unique<btBvhTriangleMeshShape>(h.meshArray.get(), true);
        h.concave = true;
        break;
    }
    }
    return h;
}

// Broadphase pairs: the layer matrix (through the filter bits), and never
// two static bodies, which level geometry would otherwise pair by the
// thousand only for the dispatcher to skip them every step.
struct PairFilter : btOverlapFilterCallback {
    // Each side's group must be in the other's mask, so a pair passes only when both agree. The
    // last test also means that a static trigger is never paired with a static body.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticObject() && ob->isStaticObject());
    }
};

// Sorts the two slot indices and packs the lower into the high half, so (7, 3) and (3, 7) give the
// same key. Generations are not part of it, which is why destroyBody() must erase a body's pairs
// before its slot is reused.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

} // namespace

// Member order matters here. The world holds pointers to the objects declared above it and must be
// destroyed before them, while the slots declared below it are destroyed first, so bodies have to
// leave the world before this object goes.
struct PhysicsWorld::Impl {
    // Slots are never removed from the vector, only marked dead and reused, so an index stays in
    // range. Growing the vector moves them, so a Slot pointer or reference must not be kept across
    // a createBody() call or a listener callback.
    struct Slot {
        // Raised each time the body is destroyed, so ids from an earlier use of the slot stop
        // matching.
        uint32_t generation = 1;
        bool alive = false;
        std::unique_ptr<btRigidBody> body;
        ShapeHolder shape;
        BodyType type = BodyType::Static;
        // Remembered while the body is static or kinematic, so a later switch to dynamic gets it
        // back.
        float mass = 1.0f;
        int layer = 0;
        bool trigger = false;
        bool useGravity = true;
        bool freezeRotation = false;
        // Offset of the shape from the owner's position, in the body's local axes. Bullet's origin
        // is the owner position plus this offset rotated.
        btVector3 center{0, 0, 0};
        PhysicsBodyListener* listener = nullptr;
        // Velocity from just before the solver ran. Collision events use it, as the solver has
        // already taken the impact speed out of the body by the time contacts are read.
        btVector3 velocityBefore{0, 0, 0};
        // Where the body was at the previous step, from which step() works out a kinematic body's
        // velocity.
        btVector3 lastStepOrigin{0, 0, 0};
        std::vector<BodyId> ignored;  // setIgnoreCollision partners
    };
    struct PairState {
        BodyId a, b;   // a has the lower slot index
        // Becomes true when deliverEvents() passes on an enter or stay. Exits are sent only for
        // announced pairs, so an overlap that listeners never heard of ends in silence.
        bool announced = false;
    };

    // Bullet's default pools hold 4,096 contact manifolds and algorithms
    // (about 4 MB) from the start; a level touches a few hundred at most,
    // and past the pools Bullet takes from the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    int live = 0;
    // Bit b of matrix[a] is set when layers a and b collide. Both directions are kept equal, and a
    // row serves directly as a Bullet filter mask.
    uint32_t matrix[kLayerCount];
    std::map<uint64_t, PairState> triggerPairs;
    std::map<uint64_t, PairState> contactPairs;
    std::vector<PhysicsEvent> events;  // one per pair, from `self` = the lower slot

    // Dense lists for the per-step walks, rebuilt when bodies come, go or
    // change type.
    struct Hook {
        BodyId id;
        PhysicsBodyListener* listener;
    };
    std::vector<Hook> hooks;         // bodies with a listener
    std::vector<uint32_t> moving;    // kinematic and dynamic slots
    // Besides asking for a rebuild, this tells the hook loop in step() that its list may now hold
    // destroyed bodies.
    bool hooksDirty = true;

    // Costs nothing while no body has changed. Walks the slots in index order, so hooks run in
    // slot order and not in order of creation once slots are reused.
    void refreshHooks() {
        if (!hooksDirty) return;
        hooks.clear();
        moving.clear();
        for (uint32_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            if (!s.alive) continue;
            if (s.listener) hooks.push_back({idOf(i), s.listener});
            if (s.type != BodyType::Static) moving.push_back(i);
        }
        hooksDirty = false;
    }

    // Declared after the world it reads.
    mutable PhysicsQueries queries{world};
    mutable std::vector<const btCollisionObject*> touched;  // reused by the overlaps

    // Takes the listener straight from the body's user pointer, which createBody() sets together
    // with the slot's listener.
    RayHit rayHit(const PhysicsQueries::Ray& r) const {
        RayHit hit;
        hit.body = idOf(r.object);
        hit.listener = static_cast<PhysicsBodyListener*>(r.object->getUserPointer());
        hit.point = r.point;
        hit.normal = r.normal;
        hit.distance = r.distance;
        return hit;
    }

    Impl() {
        std::fill(std::begin(matrix), std::end(matrix), kAllLayers);
        // Static bodies keep their boxes; moves update them one by one.
        world.setForceUpdateAllAabbs(false);
        // A filter callback replaces Bullet's own group and mask test, so PairFilter has to do
        // that test itself. It is installed before any body can be added.
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    // Turns an id into its slot, or null when the id is empty, out of range, dead or from an
    // earlier generation. The index is stored plus one so that 0 can mean no body: index1 of 3 is
    // slot 2.
    Slot* get(BodyId id) {
        if (id.index1 == 0 || id.index1 > slots.size()) return nullptr;
        Slot& s = slots[id.index1 - 1];
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    const Slot* get(BodyId id) const { return const_cast<Impl*>(this)->get(id); }
    // Uses the slot's present generation, so for a dead slot it gives an id that get() rejects.
    BodyId idOf(uint32_t index) const { return BodyId{index + 1, slots[index].generation}; }
    BodyId idOf(const btCollisionObject* o) const { return idOf(uint32_t(o->getUserIndex())); }

    // Undoes the shift made when a pose is set. With a center of (0, 1, 0), no rotation and
    // Bullet's origin at (0, 3, 0), the owner is at (0, 2, 0).
    static Vec3 ownerPosition(const Slot& s) {
        const btTransform& t = s.body->getWorldTransform();
        return toGlm(t.getOrigin() - t.getBasis() * s.center);
    }

    void addToWorld(Slot& s) {
        // The body's own layer becomes its filter group and the matrix row its mask. Bullet stores
        // both at this moment, so later matrix changes need the body to be added again.
        world.addRigidBody(s.body.get(), int(layerBit(s.layer)), int(matrix[s.layer]));
        if (s.type == BodyType::Dynamic) {
            // Set after adding, as addRigidBody() leaves gravity alone on a body that opted out of
            // world gravity, and such a body could keep an older value instead of zero.
            s.body->setGravity(s.useGravity ? world.getGravity() : btVector3(0, 0, 0));
            // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that used to be
            // kinematic would never sleep again without the forced one.
            s.body->forceActivationState(ACTIVE_TAG);
            s.body->activate(true);
        } else if (s.type == BodyType::Kinematic) {
            // Bullet skips sleeping bodies when it derives kinematic velocities and refreshes
            // bounding boxes, so a kinematic body is kept awake.
            s.body->forceActivationState(DISABLE_DEACTIVATION);
        }
    }

    // Flags, mass and inertia for the slot's current type and shape; the
    // body must be out of the world.
    void applyType(Slot& s) {
        // Mass first: Bullet's setMassProps marks any zero-mass body static,
        // which a kinematic one must not be.
        if (s.type == BodyType::Dynamic) {
            btVector3 inertia(0, 0, 0);
            // Inertia depends on both mass and shape, so it is worked out again whenever either
            // may have changed.
            s.shape.shape->calculateLocalInertia(s.mass, inertia);
            s.body->setMassProps(s.mass, inertia);
            // A zero angular factor stops torques and contacts from changing the spin, while
            // linear motion goes on as usual.
            s.body->setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
        } else {
            s.body->setMassProps(0, btVector3(0, 0, 0));
            s.body->setLinearVelocity(btVector3(0, 0, 0));
            s.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        // All three bits are cleared first and then set from the slot, so nothing is left over
        // from the previous type or from setMassProps().
        int flags = s.body->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (s.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (s.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.body->setCollisionFlags(flags);
        int rbFlags = s.body->getFlags();
        s.body->setFlags(s.useGravity ? (rbFlags & ~BT_DISABLE_WORLD_GRAVITY) : (rbFlags | BT_DISABLE_WORLD_GRAVITY));
        // setMassProps() changes only the local inertia; the world-space tensor used by the solver
        // has to be refreshed from it.
        s.body->updateInertiaTensor();
    }

    // Removes, changes, re-adds: Bullet caches per-pair algorithms and
    // broadphase filters, so shape, type and layer changes go this way.
    template <class F> void rebuild(Slot& s, F&& change) {
        hooksDirty = true;
        // Removal comes first because it throws away the cached pairs and contacts that were made
        // for the old shape, flags and layer. The recorded event pairs are left alone, so a body
        // that still touches another afterwards raises no second CollisionEnter.
        world.removeRigidBody(s.body.get());
        change(s);
        // Runs after the change, whose type, shape and trigger flag it reads, and before adding,
        // since Bullet sorts bodies into static and moving ones as they are added.
        applyType(s);
        addToWorld(s);
    }

    // Re-adds each live body so that Bullet takes over new filter masks. Types and shapes are
    // unchanged, so applyType() is not needed, but dynamic bodies are woken by addToWorld().
    void refilterAll() {
        for (Slot& s : slots)
            if (s.alive) {
                world.removeRigidBody(s.body.get());
                addToWorld(s);
            }
    }

    // Turns a dynamic mesh body into a kinematic one and says whether it did. Must run before
    // applyType(), because Bullet cannot compute the inertia of a triangle mesh. Afterwards type()
    // reports Kinematic, whatever the caller asked for.
    bool concaveDynamic(Slot& s) {
        if (s.type != BodyType::Dynamic || !s.shape.concave) return false;
        Log::once(LogLevel::Warning, "physics.mesh.dynamic",
                  "physics: a triangle mesh cannot be a dynamic body; it moves as a kinematic one");
        s.type = BodyType::Kinematic;
        return true;
    }
};

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}

PhysicsWorld::PhysicsWorld(Engine& engine) : PhysicsWorld() { attach(engine); }

PhysicsWorld::~PhysicsWorld() {
    detach();
    // Owners drop their handles; nothing calls back into a dying world.
    std::vector<PhysicsBodyListener*> owners;
    // Listeners are collected before any is called, as a callback may destroy bodies and change
    // the slots. One that owns several bodies is listed, and called, once for each.
    for (auto& s : m->slots)
        if (s.alive && s.listener) owners.push_back(s.listener);
    for (auto* l : owners) l->onPhysicsWorldGone();
    // Whatever the owners left alive is taken out here. The slots are destroyed before the Bullet
    // world, which would otherwise be left with pointers to freed bodies.
    for (auto& s : m->slots)
        if (s.alive) m->world.removeRigidBody(s.body.get());
}

// Leaves any earlier engine first, so the world is registered with one engine at most.
void PhysicsWorld::attach(Engine& engine) {
    detach();
    m_engine = &engine;
    engine.addSystem(this);
    engine.setService<PhysicsWorld>(this);
}

void PhysicsWorld::detach() {
    if (!m_engine) return;
    m_engine->removeSystem(this);
    // Another world may have become the service in the meantime; in that case its registration is
    // left in place.
    if (m_engine->service<PhysicsWorld>() == this) m_engine->setService<PhysicsWorld>(nullptr);
    m_engine = nullptr;
}

// The world stays owned by this object, and the pointer is good for as long as this object lives.
btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &m->world; }

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    uint32_t index;
    // A freed slot is taken before the vector grows, the latest freed first. It keeps its raised
    // generation, so ids of the former body stay invalid.
    if (!m->freeSlots.empty()) {
        index = m->freeSlots.back();
        m->freeSlots.pop_back();
    } else {
        index = uint32_t(m->slots.size());
        m->slots.emplace_back();
    }
    Impl::Slot& s = m->slots[index];
    s.alive = true;
    s.shape = makeShape(def.shape);
    s.type = def.type;
    // Bad values are replaced, not refused: a mass that is zero, negative or not finite becomes 1,
    // and an unknown layer becomes 0.
    s.mass = std::isfinite(def.mass) && def.mass > 0.0f ? def.mass : 1.0f;
    s.layer = (def.layer >= 0 && def.layer < kLayerCount) ? def.layer : 0;
    s.trigger = def.isTrigger;
    s.useGravity = def.useGravity;
    s.freezeRotation = def.freezeRotation;
    s.center = toBt(finite(def.shape.center) ? def.shape.center : Vec3(0.0f));
    s.listener = def.listener;
    s.velocityBefore = btVector3(0, 0, 0);
    // Settles the final type before applyType() and the velocity code below look at it.
    m->concaveDynamic(s);

    Vec3 pos = finite(def.position) ? def.position : Vec3(0.0f);
    Quat rot = finite(def.rotation) ? glm::normalize(def.rotation) : Quat(1, 0, 0, 0);
    btTransform pose = toBt(pos, rot);
    // Moves Bullet's origin to the shape's center, turned with the body. A center of (0, 1, 0) on
    // a body at the origin, rotated 90 degrees about X, puts it at (0, 0, 1). ownerPosition()
    // reverses this.
    pose.setOrigin(pose.getOrigin() + pose.getBasis() * s.center);

    // Starts with zero mass, as applyType() sets the real one. There is no motion state, so poses
    // are read from and written to the body's world transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.shape.get());
    info.m_startWorldTransform = pose;
    info.m_friction = def.friction;
    info.m_restitution = def.restitution;
    info.m_linearDamping = std::clamp(def.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(def.angularDamping, 0.0f, 1.0f);
    s.body = std::make_unique<btRigidBody>(info);
    // The link from Bullet back to the slot: contacts and query results are turned into ids
    // through this index.
    s.body->setUserIndex(int(index));
    s.body->setUserPointer(def.listener);
    // Without this, the first step of a kinematic body in a reused slot would measure its speed
    // from where the former body stood.
    s.lastStepOrigin = pose.getOrigin();
    m->applyType(s);
    m->addToWorld(s);
    // Comes after applyType(), which zeroes the velocities of static and kinematic bodies. A
    // velocity that is not finite is ignored and the body starts at rest.
    if (s.type == BodyType::Dynamic) {
        if (finite(def.linearVelocity)) s.body->setLinearVelocity(toBt(def.linearVelocity));
        if (finite(def.angularVelocity)) s.body->setAngularVelocity(toBt(def.angularVelocity));
    }
    ++m->live;
    m->hooksDirty = true;
    return m->idOf(index);
}

// Works in a fixed order: collect the exits, forget the pairs, detach from Bullet, free the slot,
// and only then call listeners. Handlers may create or destroy bodies, so by then the state has to
// be consistent and the slot pointer is no longer used.
void PhysicsWorld::destroyBody(BodyId id) {
    Impl::Slot* s = m->get(id);
    if (!s) return;
    PhysicsBodyListener* dying = s->listener;

    // Whoever shares a trigger with the dying body hears the exit now.
    std::vector<std::pair<BodyId, PhysicsEvent>> exits;
    for (auto it = m->triggerPairs.begin(); it != m->triggerPairs.end();) {
        const Impl::PairState& p = it->second;
        if (p.a == id || p.b == id) {
            // A partner that was never told of the overlap is not told of its end either. The
            // dying body itself gets no exit.
            if (p.announced) {
                PhysicsEvent e;
                e.type = PhysicsEventType::TriggerExit;
                e.self = p.a == id ? p.b : p.a;
                e.other = id;
                // The dying body's id is already stale when the handler runs, so its listener has
                // to travel with the event.
                e.otherListener = dying;
                exits.emplace_back(e.self, e);
            }
            it = m->triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    // Solid contacts end without an event. They still have to be erased, or a new body in the same
    // slot would look as if it had been touching already and its CollisionEnter would be lost.
    for (auto it = m->contactPairs.begin(); it != m->contactPairs.end();)
        it = (it->second.a == id || it->second.b == id) ? m->contactPairs.erase(it) : std::next(it);

    // Each partner's Bullet body holds a raw pointer to this one in its ignore list, so both that
    // entry and the stored id are removed while the body still exists.
    for (BodyId partner : s->ignored)
        if (auto* p = m->get(partner)) {
            p->body->setIgnoreCollisionCheck(s->body.get(), false);
            p->ignored.erase(std::remove(p->ignored.begin(), p->ignored.end(), id), p->ignored.end());
        }
    s->ignored.clear();
    m->world.removeRigidBody(s->body.get());
    // The body goes before its shape, since it points to it, and after it has left the world,
    // which points to the body.
    s->body.reset();
    s->shape = ShapeHolder{};
    s->alive = false;
    s->listener = nullptr;
    ++s->generation;
    // On wrap-around the counter skips 0 and starts again at 1.
    if (s->generation == 0) s->generation = 1;
    m->freeSlots.push_back(id.index1 - 1);
    --m->live;
    m->hooksDirty = true;

    // Each partner is looked up again, because a handler called earlier in this loop may have
    // destroyed it.
    for (auto& [self, e] : exits)
        if (auto* other = m->get(self); other && other->listener) other->listener->onPhysicsEvent(*this, e);
}

bool PhysicsWorld::isValid(BodyId id) const { return m->get(id) != nullptr; }
int PhysicsWorld::bodyCount() const { return m->live; }

BodyType PhysicsWorld::type(BodyId id) const {
    const auto* s = m->get(id);
    return s ? s->type : BodyType::Static;
}

// A change of type brings the body to rest, so a dynamic body made kinematic and then dynamic
// again does not get its old speed back. Its mass is kept in the slot.
void PhysicsWorld::setType(BodyId id, BodyType type) {
    auto* s = m->get(id);
    if (!s || s->type == type) return;
    m->rebuild(*s, [&](Impl::Slot& slot) {
        slot.type = type;
        m->concaveDynamic(slot);
        // A kinematic body's velocity was derived from its moves; it is no
        // momentum to keep.
        slot.body->setLinearVelocity(btVector3(0, 0, 0));
        slot.body->setAngularVelocity(btVector3(0, 0, 0));
        // Both reference poses are set to the present one, so neither Bullet nor step() reads
        // earlier movement as a velocity in the new type.
        slot.body->setInterpolationWorldTransform(slot.body->getWorldTransform());
        slot.lastStepOrigin = slot.body->getWorldTransform().getOrigin();
    });
}

// Reports 0 for static and kinematic bodies although the slot still remembers a mass for them.
float PhysicsWorld::mass(BodyId id) const {
    const auto* s = m->get(id);
    return s && s->type == BodyType::Dynamic ? s->mass : 0.0f;
}

// On a body that is not dynamic the value is only stored, and applyType() uses it once the body
// becomes dynamic. The body can stay in the world, as neither its shape nor its filters change.
void PhysicsWorld::setMass(BodyId id, float mass) {
    auto* s = m->get(id);
    if (!s || !std::isfinite(mass) || mass <= 0.0f) return;
    s->mass = mass;
    if (s->type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        s->shape.shape->calculateLocalInertia(mass, inertia);
        s->body->setMassProps(mass, inertia);
        s->body->updateInertiaTensor();
    }
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const auto* s = m->get(id);
    return s && s->trigger;
}

void PhysicsWorld::setTrigger(BodyId id, bool trigger) {
    auto* s = m->get(id);
    if (!s || s->trigger == trigger) return;
    m->rebuild(*s, [&](Impl::Slot& slot) { slot.trigger = trigger; });
}

int PhysicsWorld::layer(BodyId id) const {
    const auto* s = m->get(id);
    return s ? s->layer : 0;
}

// A layer out of range is ignored here, whereas createBody() falls back to layer 0.
void PhysicsWorld::setLayer(BodyId id, int layer) {
    auto* s = m->get(id);
    if (!s || layer < 0 || layer >= kLayerCount || s->layer == layer) return;
    m->rebuild(*s, [&](Impl::Slot& slot) { slot.layer = layer; });
}

void PhysicsWorld::setShape(BodyId id, const ShapeDef& shape) {
    auto* s = m->get(id);
    if (!s) return;
    // Read while the old center still applies. The owner's pose must stay put while Bullet's
    // origin moves: for an upright owner at height 2, changing the center height from 1 to 0.5
    // moves the origin from 3 to 2.5.
    Vec3 pos = Impl::ownerPosition(*s);
    btQuaternion rot = s->body->getWorldTransform().getRotation();
    // Keeps the old shape and its mesh arrays alive until the rebuild is over, because the body
    // points to them until setCollisionShape() is called.
    ShapeHolder old;
    m->rebuild(*s, [&](Impl::Slot& slot) {
        old = std::move(slot.shape);
        slot.shape = makeShape(shape);
        slot.center = toBt(finite(shape.center) ? shape.center : Vec3(0.0f));
        slot.body->setCollisionShape(slot.shape.shape.get());
        m->concaveDynamic(slot);
        btTransform t(rot, toBt(pos));
        t.setOrigin(t.getOrigin() + t.getBasis() * slot.center);
        slot.body->setWorldTransform(t);
        slot.body->setInterpolationWorldTransform(t);
    });
}

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
    auto* s = m->get(id);
    if (!s || s->useGravity == on) return;
    s->useGravity = on;
    int f = s->body->getFlags();
    // The flag keeps later world gravity changes away from this body. It does not alter the
    // gravity the body already has, which is why that is set separately below.
    s->body->setFlags(on ? (f & ~BT_DISABLE_WORLD_GRAVITY) : (f | BT_DISABLE_WORLD_GRAVITY));
    if (s->type == BodyType::Dynamic) {
        s->body->setGravity(on ? m->world.getGravity() : btVector3(0, 0, 0));
        // A sleeping body would otherwise hang where it is when gravity comes back on.
        s->body->activate(true);
    }
}

void PhysicsWorld::setFreezeRotation(BodyId id, bool on) {
    auto* s = m->get(id);
    if (!s) return;
    s->freezeRotation = on;
    if (s->type == BodyType::Dynamic) {
        s->body->setAngularFactor(on ? 0.0f : 1.0f);
        // The angular factor only blocks changes to the spin, so a body already turning would keep
        // turning if this were not cleared.
        if (on) s->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
    auto* s = m->get(id);
    // Bullet takes damping as the share of speed lost per second, hence the range from 0 to 1.
    if (s) s->body->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

PhysicsBodyListener* PhysicsWorld::listener(BodyId id) const {
    const auto* s = m->get(id);
    return s ? s->listener : nullptr;
}

// The ignore is recorded on both bodies, in Bullet's lists and in the slots, so that whichever is
// destroyed first can clean up the other. Stale ids and a body paired with itself are ignored.
void PhysicsWorld::setIgnoreCollision(BodyId a, BodyId b, bool ignore) {
    auto* sa = m->get(a);
    auto* sb = m->get(b);
    if (!sa || !sb || sa == sb) return;
    const bool now = std::find(sa->ignored.begin(), sa->ignored.end(), b) != sa->ignored.end();
    // Leaving early when nothing changes also keeps each partner in the lists just once.
    if (now == ignore) return;
    sa->body->setIgnoreCollisionCheck(sb->body.get(), ignore);
    sb->body->setIgnoreCollisionCheck(sa->body.get(), ignore);
    if (ignore) {
        sa->ignored.push_back(b);
        sb->ignored.push_back(a);
        // Drop the pair's cached contacts; it comes back without any.
        btBroadphaseProxy* pa = sa->body->getBroadphaseHandle();
        btBroadphaseProxy* pb = sb->body->getBroadphaseHandle();
        if (pa && pb) m->broadphase.getOverlappingPairCache()->removeOverlappingPair(pa, pb, &m->dispatcher);
    } else {
        sa->ignored.erase(std::remove(sa->ignored.begin(), sa->ignored.end(), b), sa->ignored.end());
        sb->ignored.erase(std::remove(sb->ignored.begin(), sb->ignored.end(), a), sb->ignored.end());
    }
}

Vec3 PhysicsWorld::position(BodyId id) const {
    const auto* s = m->get(id);
    return s ? Impl::ownerPosition(*s) : Vec3(0.0f);
}

Quat PhysicsWorld::rotation(BodyId id) const {
    const auto* s = m->get(id);
    return s ? toGlm(s->body->getWorldTransform().getRotation()) : Quat(1, 0, 0, 0);
}

// Takes the owner's pose and shifts it by the shape's center. Velocities of a dynamic body are
// left as they are, even on a teleport.
void PhysicsWorld::setPose(BodyId id, const Vec3& position, const Quat& rotation, bool teleport) {
    auto* s = m->get(id);
    if (!s) return;
    if (!finite(position) || !finite(rotation)) {
        Log::once(LogLevel::Warning, "physics.pose.nan", "physics: a body was given a non-finite pose; ignored");
        return;
    }
    btTransform t = toBt(position, glm::normalize(rotation));
    t.setOrigin(t.getOrigin() + t.getBasis() * s->center);
    s->body->setWorldTransform(t);
    // A moved kinematic body keeps its old interpolation pose: the step
    // derives its velocity from the difference. A teleport carries none.
    if (s->type != BodyType::Kinematic || teleport) s->body->setInterpolationWorldTransform(t);
    // Otherwise step() would take the jump for movement: 10 units in a step of 0.02 seconds would
    // read as a speed of 500.
    if (s->type == BodyType::Kinematic && teleport) s->lastStepOrigin = t.getOrigin();
    if (s->type == BodyType::Dynamic) s->body->activate(true);
    // The world does not refresh the boxes of inactive bodies during a step, so a moved static
    // body would stay at its old place in the broadphase without this.
    m->world.updateSingleAabb(s->body.get());
}

Vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const auto* s = m->get(id);
    return s ? toGlm(s->body->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, const Vec3& v) {
    auto* s = m->get(id);
    if (!s || s->type != BodyType::Dynamic || !finite(v)) return;
    s->body->setLinearVelocity(toBt(v));
    // Bullet does not move sleeping bodies, so a new velocity would have no effect until something
    // else woke this one.
    s->body->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const auto* s = m->get(id);
    return s ? toGlm(s->body->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, const Vec3& w) {
    auto* s = m->get(id);
    if (!s || s->type != BodyType::Dynamic || !finite(w)) return;
    s->body->setAngularVelocity(toBt(w));
    s->body->activate(true);
}

void PhysicsWorld::addForce(BodyId id, const Vec3& force, ForceMode mode) {
    auto* s = m->get(id);
    if (!s || s->type != BodyType::Dynamic || !finite(force)) return;
    btRigidBody& b = *s->body;
    btVector3 f = toBt(force);
    // Force and Acceleration add up until the next step and act over its length; Impulse and
    // VelocityChange alter the velocity at once. The mass-independent modes multiply by the mass
    // that Bullet divides by: an acceleration of 2 on a mass of 4 is applied as a force of 8.
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    case ForceMode::Acceleration: b.applyCentralForce(f * s->mass); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(f * s->mass); break;
    }
    b.activate(true);
}

void PhysicsWorld::addTorque(BodyId id, const Vec3& torque, ForceMode mode) {
    auto* s = m->get(id);
    if (!s || s->type != BodyType::Dynamic || !finite(torque)) return;
    btRigidBody& b = *s->body;
    btVector3 t = toBt(torque);
    // Acceleration and velocity change go through the inertia tensor so the
    // body's shape does not matter to them, as with mass for linear modes.
    btMatrix3x3 inertia = b.getInvInertiaTensorWorld();
    // A tensor that is too close to singular is not inverted; the torque is then applied unscaled.
    bool invertible = std::abs(inertia.determinant()) > btScalar(1e-12);
    btMatrix3x3 tensor = invertible ? inertia.inverse() : btMatrix3x3::getIdentity();
    switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Acceleration: b.applyTorque(tensor * t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.applyTorqueImpulse(tensor * t); break;
    }
    b.activate(true);
}

void PhysicsWorld::addForceAtPosition(BodyId id, const Vec3& force, const Vec3& position, ForceMode mode) {
    auto* s = m->get(id);
    if (!s || s->type != BodyType::Dynamic || !finite(force) || !finite(position)) return;
    btRigidBody& b = *s->body;
    btVector3 f = toBt(force);
    // Bullet wants the point relative to the center of mass, in world axes. The further the
    // force's line passes from that center, the more spin it adds. The mass-independent modes
    // scale by mass only, so the spin still depends on the body's inertia.
    btVector3 rel = toBt(position) - b.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b.applyForce(f, rel); break;
    case ForceMode::Acceleration: b.applyForce(f * s->mass, rel); break;
    case ForceMode::Impulse: b.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * s->mass, rel); break;
    }
    b.activate(true);
}

void PhysicsWorld::addExplosionForce(BodyId id, float force, const Vec3& position, float radius, float upwardsModifier,
                                     ForceMode mode) {
    auto* s = m->get(id);
    if (!s || s->type != BodyType::Dynamic || !std::isfinite(force) || !finite(position)) return;
    btRigidBody& b = *s->body;
    const btVector3 centre = toBt(position);
    const btVector3 com = b.getCenterOfMassPosition();

    // Distance to the body's surface, so a big crate whose side is in the
    // blast is pushed even when its middle is not; inside reads as 0.
    btScalar distance = (com - centre).length();
    // Boxes, spheres and capsules are convex, so they get the surface distance. Any other shape
    // would keep the distance to its center of mass.
    if (auto* convex = dynamic_cast<btConvexShape*>(s->shape.shape.get())) {
        // A sphere of radius 0 stands for the blast point, so the closest-point search gives the
        // distance from that point to the shape.
        btSphereShape point(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(&point, convex, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = btTransform(btQuaternion::getIdentity(), centre);
        in.m_transformB = b.getWorldTransform();
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        // With the point inside the shape the search reports a negative distance, which becomes 0
        // and so gives the full force.
        if (out.m_hasResult) distance = std::max(btScalar(0), out.m_distance);
    }
    if (radius > 0.0f && distance >= radius) return;
    // Falls off linearly to nothing at the radius: with a radius of 10, a surface 2.5 away gets
    // 0.75 of the force. A radius of 0 or less means no limit and no falloff.
    const btScalar falloff = radius > 0.0f ? btScalar(1) - distance / radius : btScalar(1);

    // The modifier lowers the apparent blast center for the direction alone, which tilts the push
    // upward without changing its strength.
    btVector3 dir = com - (centre - btVector3(0, upwardsModifier, 0));
    // With the center of mass right on the blast point there is no direction to normalize, so the
    // push goes straight up.
    if (dir.length2() < btScalar(1e-12)) dir = btVector3(0, 1, 0);
    dir.normalize();
    addForce(id, toGlm(dir * (force * falloff)), mode);
}

Vec3 PhysicsWorld::gravity() const { return toGlm(m->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!finite(g)) return;
    m->world.setGravity(toBt(g));
    // Bullet passes new world gravity only to bodies that are awake. This loop reaches the
    // sleeping ones too and wakes them, so that a body at rest reacts to the change.
    for (auto& s : m->slots)
        if (s.alive && s.type == BodyType::Dynamic) {
            s.body->setGravity(s.useGravity ? toBt(g) : btVector3(0, 0, 0));
            s.body->activate(true);
        }
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    // Saves taking each live body out of the world and back when the setting is already right.
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        // Both rows change together because PairFilter asks both sides. With a equal to b this
        // sets the same bit twice, which does no harm.
        m->matrix[a] |= layerBit(b);
        m->matrix[b] |= layerBit(a);
    } else {
        m->matrix[a] &= ~layerBit(b);
        m->matrix[b] &= ~layerBit(a);
    }
    m->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (m->matrix[a] & layerBit(b)) != 0;
}

uint32_t PhysicsWorld::collisionMask(int layer) const {
    // An unknown layer gives an empty mask, one that contains no layers.
    return (layer >= 0 && layer < kLayerCount) ? m->matrix[layer] : 0u;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::step(float dt) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;

    // Owners push their poses (dynamic ones only when teleported). The
    // dense hook list spares a walk over every slot; a listener may create
    // or destroy bodies, and from then on each entry is checked.
    m->refreshHooks();
    for (size_t i = 0; i < m->hooks.size(); ++i) {
        const Impl::Hook h = m->hooks[i];
        if (m->hooksDirty && !m->get(h.id)) continue;
        h.listener->beforePhysicsStep(*this, h.id);
    }
    // A hook may have destroyed bodies, and a dead slot has no Bullet body to read, so the list is
    // brought up to date before the walk below.
    m->refreshHooks();
    for (uint32_t index : m->moving) {
        Impl::Slot& s = m->slots[index];
        if (s.type == BodyType::Dynamic) {
            s.velocityBefore = s.body->getLinearVelocity();
        } else if (s.type == BodyType::Kinematic) {
            const btVector3 origin = s.body->getWorldTransform().getOrigin();
            // Bullet works out a kinematic velocity only during the step, so it is measured here
            // from the move: 0.1 units in 0.02 seconds is 5 per second.
            s.velocityBefore = (origin - s.lastStepOrigin) / dt;
            s.lastStepOrigin = origin;
        }
    }

    // With zero substeps Bullet simulates exactly one step of length dt, without splitting it or
    // saving up time. Keeping dt steady is up to the caller.
    m->world.stepSimulation(dt, 0);

    // Scan the contact pairs for trigger overlaps and new solid contacts.
    std::map<uint64_t, Impl::PairState> triggers, contacts;
    std::vector<PhysicsEvent> enters;
    const int manifolds = m->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* mf = m->dispatcher.getManifoldByIndexInternal(i);
        const int n = mf->getNumContacts();
        // Bullet can keep a manifold for a pair whose boxes overlap but whose shapes do not touch;
        // it holds no points.
        if (n == 0) continue;
        const btCollisionObject* o0 = mf->getBody0();
        const btCollisionObject* o1 = mf->getBody1();
        const uint32_t i0 = uint32_t(o0->getUserIndex()), i1 = uint32_t(o1->getUserIndex());
        // An object without a slot index, such as one added straight to the Bullet world, has -1,
        // which turns into a huge unsigned number and is skipped here.
        if (i0 >= m->slots.size() || i1 >= m->slots.size()) continue;
        // The smallest distance is the deepest point, as penetration is negative: of -0.01, -0.03
        // and 0.005 the second is chosen. It decides whether the pair counts and gives the event
        // its point and normal.
        int deepest = 0;
        for (int k = 1; k < n; ++k)
            if (mf->getContactPoint(k).getDistance() < mf->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& cp = mf->getContactPoint(deepest);
        const bool lowFirst = i0 < i1;
        Impl::PairState pair{m->idOf(lowFirst ? i0 : i1), m->idOf(lowFirst ? i1 : i0), false};
        const uint64_t key = pairKey(i0, i1);

        if (isTriggerObject(o0) || isTriggerObject(o1)) {
            // Triggers need a real overlap, with no slop as solid pairs have, because Bullet also
            // reports points that are still slightly apart.
            if (cp.getDistance() < 0) triggers.emplace(key, pair);
            continue;
        }
        const Impl::Slot& s0 = m->slots[i0];
        const Impl::Slot& s1 = m->slots[i1];
        // Collision events need something the solver moves.
        if (s0.type != BodyType::Dynamic && s1.type != BodyType::Dynamic) continue;
        if (cp.getDistance() >= kContactSlop) continue;
        // The pair is recorded before the check against the last step, so a lasting contact stays
        // known but raises its event only once. The first test drops further manifolds of the same
        // pair.
        if (!contacts.emplace(key, pair).second || m->contactPairs.count(key)) continue;
        const Impl::Slot& a = lowFirst ? s0 : s1;
        const Impl::Slot& b = lowFirst ? s1 : s0;
        PhysicsEvent e;
        e.type = PhysicsEventType::CollisionEnter;
        e.self = pair.a;
        e.other = pair.b;
        e.point = toGlm(cp.getPositionWorldOnB());
        // Bullet's normal points from body 1 toward body 0.
        e.normal = toGlm(lowFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        // Velocity of the other body as seen from self: with self at rest and the other falling at
        // 5, it points down with length 5.
        e.relativeVelocity = toGlm(b.velocityBefore - a.velocityBefore);
        enters.push_back(e);
    }
    // Pairs not seen in this step drop out without an event, so touching again later counts as a
    // new CollisionEnter.
    m->contactPairs = std::move(contacts);
    for (auto& e : enters) m->events.push_back(e);

    for (auto& [key, pair] : triggers) {
        PhysicsEvent e;
        e.self = pair.a;
        e.other = pair.b;
        auto old = m->triggerPairs.find(key);
        if (old != m->triggerPairs.end()) {
            // The flag has to move into the new map, or an overlap already announced would end
            // without an exit.
            pair.announced = old->second.announced;
            e.type = PhysicsEventType::TriggerStay;
        } else {
            e.type = PhysicsEventType::TriggerEnter;
        }
        m->events.push_back(e);
    }
    for (auto& [key, pair] : m->triggerPairs) {
        // What remains are pairs that were announced and no longer overlap. This needs the old
        // map, so it runs before that map is replaced.
        if (triggers.count(key) || !pair.announced) continue;
        PhysicsEvent e;
        e.type = PhysicsEventType::TriggerExit;
        e.self = pair.a;
        e.other = pair.b;
        m->events.push_back(e);
    }
    m->triggerPairs = std::move(triggers);

    // Solved poses flow back to their owners.
    m->refreshHooks();
    const std::vector<uint32_t> moving = m->moving;  // hooks may add or remove bodies
    for (uint32_t index : moving) {
        Impl::Slot& s = m->slots[index];
        // A sleeping body has not moved, so its owner has nothing to update. The alive test covers
        // bodies destroyed by a hook earlier in this loop; indices stay in range because slots are
        // never removed.
        if (!s.alive || s.type != BodyType::Dynamic || !s.listener || !s.body->isActive()) continue;
        s.listener->afterPhysicsStep(*this, m->idOf(index));
    }
}

// The queue grows with each step until deliverEvents() takes it, so the returned reference shows
// events from all steps since the last delivery.
const std::vector<PhysicsEvent>& PhysicsWorld::pendingEvents() const { return m->events; }

void PhysicsWorld::deliverEvents() {
    std::vector<PhysicsEvent> batch;
    // Taking the queue out first means a handler that steps the world adds to a fresh queue and
    // not to the list being walked.
    batch.swap(m->events);
    for (const PhysicsEvent& e : batch) {
        // A handler may have removed either body since the step.
        if (!isValid(e.self) || !isValid(e.other)) continue;
        if (e.type == PhysicsEventType::TriggerEnter || e.type == PhysicsEventType::TriggerStay) {
            auto it = m->triggerPairs.find(pairKey(e.self.index1 - 1, e.other.index1 - 1));
            // The overlap ended before its event was delivered, so listeners hear neither this
            // event nor an exit for it.
            if (it == m->triggerPairs.end()) continue;
            it->second.announced = true;
        }
        // One stored event becomes two calls, one from each body's point of view. Listeners are
        // looked up at this moment, since the queue holds ids only.
        PhysicsEvent toA = e;
        toA.otherListener = listener(e.other);
        if (auto* la = listener(e.self)) la->onPhysicsEvent(*this, toA);
        // The first handler may have destroyed either body, so both are checked again before the
        // second call.
        if (!isValid(e.self) || !isValid(e.other)) continue;
        PhysicsEvent toB = e;
        std::swap(toB.self, toB.other);
        toB.otherListener = listener(e.self);
        // Seen from the other body, the normal and the relative velocity point the opposite way;
        // the contact point is the same for both.
        toB.normal = -e.normal;
        toB.relativeVelocity = -e.relativeVelocity;
        if (auto* lb = listener(e.other)) lb->onPhysicsEvent(*this, toB);
    }
}

// ---------------------------------------------------------------- queries

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers, BodyId ignore) const {
    // A stale or empty id gives null here, and the ray then skips no body.
    const Impl::Slot* skip = m->get(ignore);
    auto r = m->queries.closestRay(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide,
                                   skip ? skip->body.get() : nullptr);
    if (!r) return std::nullopt;
    return m->rayHit(*r);
}

std::vector<RayHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RayHit> out;
    for (const PhysicsQueries::Ray& r : m->queries.allRays(origin, direction, maxDistance, layerMask,
                                                           triggers == QueryTriggers::Collide))
        out.push_back(m->rayHit(r));
    return out;
}

// Adds its hits to the end of the caller's list without clearing it, so several queries can be
// gathered in one list; the count returned comes from this query alone.
int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<BodyId>& out, uint32_t layerMask,
                                QueryTriggers triggers) const {
    m->touched.clear();
    int n = m->queries.sphereTouches(center, radius, layerMask, triggers == QueryTriggers::Collide, m->touched);
    for (const btCollisionObject* o : m->touched) out.push_back(m->idOf(o));
    return n;
}

// Also gives each body's listener, taken from the Bullet user pointer, which spares the caller a
// lookup by id.
int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<OverlapHit>& out, uint32_t layerMask,
                                QueryTriggers triggers) const {
    m->touched.clear();
    int n = m->queries.sphereTouches(center, radius, layerMask, triggers == QueryTriggers::Collide, m->touched);
    for (const btCollisionObject* o : m->touched)
        out.push_back({m->idOf(o), static_cast<PhysicsBodyListener*>(o->getUserPointer())});
    return n;
}

std::vector<BodyId> PhysicsWorld::overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                QueryTriggers triggers) const {
    std::vector<BodyId> out;
    overlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

// The layer is the one the capsule itself is treated as being on: its matrix row decides which
// layers can stop it. The ignored body would normally be the one the capsule stands for.
std::optional<SweepHit> PhysicsWorld::sweepCapsule(float radius, float height, const Vec3& from, const Vec3& to,
                                                   int layer, BodyId ignore) const {
    const Impl::Slot* self = m->get(ignore);
    auto r = m->queries.sweepCapsule(radius, height, from, to, collisionMask(layer), self ? self->body.get() : nullptr);
    if (!r) return std::nullopt;
    SweepHit hit;
    hit.body = m->idOf(r->object);
    hit.point = r->point;
    hit.normal = r->normal;
    hit.fraction = r->fraction;
    return hit;
}

// Uses the same layer rule as sweepCapsule() and appends one entry, with normal and depth, for
// each touch found. Earlier entries in the list are kept.
int PhysicsWorld::capsulePenetrations(float radius, float height, const Vec3& center, int layer, BodyId ignore,
                                      std::vector<Penetration>& out) const {
    const Impl::Slot* self = m->get(ignore);
    std::vector<PhysicsQueries::Touch> touches;
    int n = m->queries.capsuleTouches(radius, height, center, collisionMask(layer), self ? self->body.get() : nullptr,
                                      touches);
    for (const PhysicsQueries::Touch& t : touches) out.push_back({m->idOf(t.object), t.normal, t.depth});
    return n;
}

} // namespace rm
