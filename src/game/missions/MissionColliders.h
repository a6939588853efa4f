#pragma once
// The colliders of built mission actors: what the player's rays hit, what
// blocks a line of sight, the trigger volumes of cover zones, death volumes
// and hostage scenes, and the player's own capsule.

#include "platform/engine/core/Math.h"

namespace rm { class GameObject; }

class MissionColliders {
public:
    static void box(rm::GameObject* o, const rm::Vec3& halfExtents, bool trigger);
    static void sphere(rm::GameObject* o, float radius, bool trigger);
    static void capsule(rm::GameObject* o, float radius, float height, bool trigger);
    // A kinematic rigid body that goes limp as a ragdoll.
    static void ragdollBody(rm::GameObject* o, float mass);
    static void player(rm::GameObject* o);
};
