#pragma once
// Our own character capsule: always upright, moved only by move(), which
// sweeps it through the world and slides it along what it meets.
//
// One move is three sweeps: up by the step offset (and any upward motion),
// across with a few slide iterations, then down by the step and any
// downward motion. A move that used the step to land on ground steeper than
// the slope limit is redone without the step, so steep slopes are refused
// rather than crept up; a wall is slid along but never climbed. A short
// probe below keeps the capsule on the ground it stands on, so isGrounded()
// holds while walking. The capsule is a kinematic body in the world, so
// triggers see it and rays hit it; what it touches does not push it.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/ColliderBody.h"

namespace rm {

class CharacterController : public Component {
public:
    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    CharacterController();

    // Moves by `displacement` (world units, this frame); returns the flags
    // of what the capsule touched.
    int move(const Vec3& displacement);
    // Speed along the ground in units per second (gravity is not applied).
    int simpleMove(const Vec3& speed);

    bool isGrounded() const { return (m_flags & Below) != 0; }
    int collisionFlags() const { return m_flags; }
    // The actual motion of the last move over the frame time.
    Vec3 velocity() const { return m_velocity; }

    float height() const { return m_height; }
    void setHeight(float h);
    float radius() const { return m_radius; }
    void setRadius(float r);
    // Capsule centre relative to the object, in its local axes.
    Vec3 center() const { return m_center; }
    void setCenter(const Vec3& c);
    float slopeLimit() const { return m_slopeLimit; }
    void setSlopeLimit(float degrees);
    float stepOffset() const { return m_stepOffset; }
    void setStepOffset(float s);
    float skinWidth() const { return m_skinWidth; }
    void setSkinWidth(float s);

    ColliderBody& body() { return m_body; }
    const ColliderBody& body() const { return m_body; }
    // World centre of the capsule.
    Vec3 capsuleCenter() const;

    void onEnable() override;
    void onDisable() override;
    void describe(Describer& d) const override;

private:
    ColliderBody m_body;
    float m_height = 2.0f;
    float m_radius = 0.5f;
    Vec3 m_center{0.0f};
    float m_slopeLimit = 45.0f;
    float m_stepOffset = 0.3f;
    float m_skinWidth = 0.08f;
    int m_flags = None;
    Vec3 m_velocity{0.0f};
    float m_fallSpeed = 0.0f;  // simpleMove's own gravity

    struct Pass;
    void rebuildShape();
    float capsuleHeight() const;
    bool walkable(const Vec3& normal) const;
    bool landable(PhysicsWorld& world, const SweepHit& hit, const Vec3& capsule, const Pass& pass) const;
    Vec3 depenetrate(PhysicsWorld& world, Vec3 pos) const;
    Vec3 slide(PhysicsWorld& world, Vec3 pos, Vec3 motion, Pass& pass) const;
    Vec3 runMove(PhysicsWorld& world, Vec3 pos, const Vec3& displacement, bool useStep, Pass& pass) const;
};

} // namespace rm
