#pragma once
// Makes its object's collider a simulated body: mass, gravity, velocity and
// forces. Without a collider on the object it has nothing to move (and says
// so once in the log). Kinematic bodies follow their transform and push
// what they touch; forces do nothing to them.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/PhysicsTypes.h"

namespace rm {

class ColliderBody;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    float mass() const { return m_mass; }
    void setMass(float mass);
    bool isKinematic() const { return m_kinematic; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    bool freezeRotation() const { return m_freezeRotation; }
    void setFreezeRotation(bool on);
    float drag() const { return m_drag; }
    float angularDrag() const { return m_angularDrag; }
    // Linear and angular damping per second (0..1 as Bullet reads them).
    void setDrag(float drag);
    void setAngularDrag(float drag);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // In the object's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // Full force at the centre, falling linearly to nothing at `radius`
    // (measured to the body's surface); the direction is taken from a point
    // `upwardsModifier` below the centre, which lifts what it pushes.
    void addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // The collider this body drives (the first enabled one on the object).
    ColliderBody* primary() const;

    void onEnable() override;
    void onDisable() override;
    void describe(Describer& d) const override;

private:
    friend class ColliderBody;
    float m_mass = 1.0f;
    bool m_kinematic = false;
    bool m_useGravity = true;
    bool m_freezeRotation = false;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    // Held until a body exists, then handed over once.
    Vec3 m_pendingVelocity{0.0f};
    Vec3 m_pendingAngular{0.0f};

    // The dynamic body, or null when there is none to push.
    bool liveBody(PhysicsWorld*& world, BodyId& id) const;
    void refreshColliders();
};

} // namespace rm
