#pragma once
// The framework's questions to the physics layer: what a ray meets, whether
// two points see each other, pushes, explosions and ragdolls. When a scene
// runs without physics, rays meet nothing, every line of sight is clear and
// pushes do nothing.

#include "platform/engine/core/Math.h"

#include <cstdint>
#include <optional>

namespace rm {

class Engine;
class GameObject;

struct QueryHit {
    GameObject* object = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

class ShooterQueries {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    static bool hasPhysics(Engine& engine);
    // The nearest collider on the ray, skipping everything under `ignoreRoot`.
    static std::optional<QueryHit> raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float range,
                                           uint32_t layerMask = kAllLayers, const GameObject* ignoreRoot = nullptr);
    // True when nothing but objects under the two roots stands between the points.
    static bool lineOfSight(Engine& engine, const Vec3& from, const Vec3& to, const GameObject* rootA,
                            const GameObject* rootB);
    // A push on the rigid body of `object` (or of its parents), at `point`.
    static void push(GameObject* object, const Vec3& impulse, const Vec3& point);
    // Explosion force on every rigid body in the radius.
    static void explosion(Engine& engine, const Vec3& center, float radius, float force);
    // Every rigid body under `root` goes limp (non-kinematic) or stiff;
    // false when there was none.
    static bool setRagdoll(GameObject* root, bool limp);
};

} // namespace rm
