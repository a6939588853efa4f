#pragma once
// What owns a body hears from the world through this: the hooks around each
// step (to mirror a pose in or out) and the buffered trigger and collision
// events. The world knows nothing else about its owners.

#include "platform/engine/physics/PhysicsTypes.h"

namespace rm {

class PhysicsWorld;

class PhysicsBodyListener {
public:
    // Every body: push the owner's pose into the world when it moved.
    virtual void beforePhysicsStep(PhysicsWorld&, BodyId) {}
    // Dynamic bodies: pull the solved pose back out.
    virtual void afterPhysicsStep(PhysicsWorld&, BodyId) {}
    virtual void onPhysicsEvent(PhysicsWorld&, const PhysicsEvent&) {}
    // The world is being destroyed: every handle into it is dead.
    virtual void onPhysicsWorldGone() {}
    // Lets an adapter recognise its own listeners in query results without
    // RTTI (queries run hundreds of times a frame).
    virtual const void* adapterTag() const { return nullptr; }

protected:
    ~PhysicsBodyListener() = default;
};

} // namespace rm
