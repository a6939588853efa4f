#pragma once
// The physics server: Bullet behind handles, knowing no GameObject.
//
// Bodies are made from a BodyDef and named by BodyId; a stale or null id is
// caught and ignored (queries on it read as defaults). Each body sits on one
// of 32 layers; the layer matrix says which pairs collide, and every query
// takes a layer mask. Triggers take no contact response: their overlaps are
// found by scanning the contact pairs after each step.
//
// Events are collected while the step runs and handed out afterwards, never
// from inside the solver: step() buffers, deliverEvents() calls the body
// listeners. As an EngineSystem the world does both at the frame loop's
// fixed step. Removing a body that sits in a trigger tells the remaining
// side at once (TriggerExit), since the removed side will not be around to
// be named later.

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <vector>

class btDiscreteDynamicsWorld;

namespace rm {

class Engine;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    // Made and attached at once (the application's way).
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Hooks the world into an engine's frame loop and service locator. An
    // attached world must not outlive its engine (detach first).
    void attach(Engine& engine);
    void detach();

    void onFixedStep(Engine&, float dt) override { step(dt); }
    void onAfterFixedStep(Engine&) override { deliverEvents(); }

    // --- bodies ---
    BodyId createBody(const BodyDef& def);
    void destroyBody(BodyId id);
    bool isValid(BodyId id) const;
    int bodyCount() const;

    BodyType type(BodyId id) const;
    void setType(BodyId id, BodyType type);
    float mass(BodyId id) const;
    void setMass(BodyId id, float mass);
    bool isTrigger(BodyId id) const;
    void setTrigger(BodyId id, bool trigger);
    int layer(BodyId id) const;
    void setLayer(BodyId id, int layer);
    void setShape(BodyId id, const ShapeDef& shape);
    void setUseGravity(BodyId id, bool on);
    void setFreezeRotation(BodyId id, bool on);
    void setDamping(BodyId id, float linear, float angular);
    PhysicsBodyListener* listener(BodyId id) const;
    // Two bodies that must never meet (parts of one simulated thing): no
    // contact, no trigger, until undone or either is destroyed.
    void setIgnoreCollision(BodyId a, BodyId b, bool ignore);

    // The owner's pose (the shape's centre offset is the world's business).
    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;
    // Teleports. A kinematic body can instead be moved (teleport false): the
    // step then derives a velocity from the move, and what it meets is pushed.
    void setPose(BodyId id, const Vec3& position, const Quat& rotation, bool teleport = true);

    Vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, const Vec3& v);
    Vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, const Vec3& w);
    // Forces act on dynamic bodies only; Force and Acceleration last one step.
    void addForce(BodyId id, const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId id, const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `position` (lowered by upwardsModifier for the
    // direction, which lifts what it pushes), falling off linearly from full
    // at the centre to nothing at `radius`; radius 0 means no falloff.
    void addExplosionForce(BodyId id, float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // --- layers ---
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    uint32_t collisionMask(int layer) const;

    // --- stepping ---
    void step(float dt);
    void deliverEvents();
    const std::vector<PhysicsEvent>& pendingEvents() const;

    // --- queries ---
    // Direction need not be normalised; maxDistance < 0 means unbounded.
    // `ignore` leaves one body out (a controller probing round itself).
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = -1.0f,
                                  uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore,
                                  BodyId ignore = {}) const;
    // Every body the ray crosses (one hit each, the nearest), nearest first.
    std::vector<RayHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = -1.0f,
                                   uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Bodies that truly touch the sphere (penetration, not mere AABB
    // overlap), appended to `out`; returns how many.
    int overlapSphere(const Vec3& center, float radius, std::vector<BodyId>& out, uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<BodyId> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // With each body's listener, read while the body is at hand.
    int overlapSphere(const Vec3& center, float radius, std::vector<OverlapHit>& out, uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Upright capsule queries for the character controller: what a capsule
    // on `layer` collides with (the layer matrix), triggers and `ignore`
    // left out. Height is end to end; positions are the capsule's centre.
    std::optional<SweepHit> sweepCapsule(float radius, float height, const Vec3& from, const Vec3& to, int layer,
                                         BodyId ignore) const;
    int capsulePenetrations(float radius, float height, const Vec3& center, int layer, BodyId ignore,
                            std::vector<Penetration>& out) const;

    // The Bullet world underneath, for benchmarks and debugging.
    btDiscreteDynamicsWorld* bulletWorld() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
    Engine* m_engine = nullptr;
};

} // namespace rm
