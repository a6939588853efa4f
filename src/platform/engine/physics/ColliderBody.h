#pragma once
// The part every collider component shares, held by composition: one body
// in the PhysicsWorld found through the engine's services, kept in step
// with the owner's transform, enabled state and layer, and the bridge that
// turns the world's events into Component calls on the owner's object.
//
// The body's type follows the object: a Rigidbody makes its first collider
// dynamic (or kinematic), further colliders on that object and colliders
// below it ride along as kinematic bodies, a character controller is
// kinematic, anything else is static. (The type is read when the collider
// is enabled and when the object's Rigidbody changes.) A static or kinematic body reads the transform before each step
// (only when a transform in its chain changed); a dynamic body writes it
// after the step, and is teleported when the transform was set by hand.
// Layer changes on the object reach the body at the next step too.

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/PhysicsBodyListener.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rm {

class Component;
class Describer;
class GameObject;
class Rigidbody;
class Transform;

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Controller };

class ColliderBody final : public PhysicsBodyListener {
public:
    ColliderBody(Component& owner, ColliderKind kind);
    ~ColliderBody();
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;

    Component& owner() const { return *m_owner; }
    ColliderKind kind() const { return m_kind; }

    // From the owner's onEnable / onDisable.
    void enable();
    void disable();

    bool isTrigger() const { return m_trigger; }
    void setTrigger(bool trigger);
    // Unscaled, in the owner's local axes; the object's scale is applied here.
    const ShapeDef& shape() const { return m_shape; }
    void setShape(ShapeDef shape);
    // Re-reads the object's Rigidbody (type, mass, gravity...).
    void syncType();
    // Pushes the owner's pose into the world now (also done before each step,
    // as a teleport: a transform set by hand carries no velocity). `moved`
    // is for the controller's own moves, which push what they meet.
    void pushPose(bool moved = false);

    PhysicsWorld* world() const { return m_world; }
    BodyId id() const { return m_id; }
    bool hasBody() const { return m_world && m_world->isValid(m_id); }
    // Between enable() and disable(), with or without a world.
    bool wanted() const { return m_wanted; }

    // The ColliderBody behind a world listener, or null for anyone else's.
    static ColliderBody* fromListener(PhysicsBodyListener* l) {
        return l && l->adapterTag() == &kTag ? static_cast<ColliderBody*>(l) : nullptr;
    }
    // The collider part of a component, or null when it is not a collider.
    static ColliderBody* of(Component* c);
    static std::vector<ColliderBody*> onObject(const GameObject& object);
    static void describeVec(Describer& d, std::string_view key, const Vec3& v);
    static std::string_view kindName(ColliderKind kind);

    // PhysicsBodyListener
    void beforePhysicsStep(PhysicsWorld&, BodyId) override;
    void afterPhysicsStep(PhysicsWorld&, BodyId) override;
    void onPhysicsEvent(PhysicsWorld&, const PhysicsEvent&) override;
    void onPhysicsWorldGone() override;
    const void* adapterTag() const override { return &kTag; }

private:
    static inline const char kTag = 0;
    Component* m_owner;
    ColliderKind m_kind;
    ShapeDef m_shape;
    bool m_trigger = false;
    bool m_wanted = false;
    PhysicsWorld* m_world = nullptr;
    BodyId m_id;
    uint64_t m_stamp = 0;   // transform chain versions when last mirrored
    Vec3 m_scale{1.0f};
    int m_layer = 0;
    BodyId m_carrier;   // the body we ignore because we are part of it

    BodyType desiredType(Rigidbody** rb) const;
    // The simulated collider this one rides along with, if any.
    ColliderBody* carrier() const;
    void linkCarrier();
    ShapeDef worldShape() const;
    void bodyPose(Vec3& position, Quat& rotation) const;
    void applyRigidbody(Rigidbody* rb);
    static uint64_t chainStamp(const Transform& t);
};

} // namespace rm
