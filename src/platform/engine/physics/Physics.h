#pragma once
// Scene-level physics queries: the world's ray casts and sphere overlap
// answered in colliders and GameObjects. Each takes the engine (or uses the
// one whose frame is running), a layer mask and whether triggers count
// (by default they do not). Inactive objects and disabled colliders have no
// body, so no query sees them.

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/PhysicsTypes.h"

#include <limits>
#include <optional>
#include <vector>

namespace rm {

class Component;
class Engine;
class GameObject;
class PhysicsWorld;
class Rigidbody;

struct RaycastHit {
    Component* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static PhysicsWorld* world(Engine& engine);

    static std::optional<RaycastHit> raycast(Engine& engine, const Vec3& origin, const Vec3& direction,
                                             float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    // Sorted by distance, one hit per collider.
    static std::vector<RaycastHit> raycastAll(Engine& engine, const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider that touches the sphere, and only those.
    static std::vector<Component*> overlapSphere(Engine& engine, const Vec3& center, float radius,
                                                 uint32_t layerMask = kAllLayers,
                                                 QueryTriggers triggers = QueryTriggers::Ignore);

    // The same on Engine::current(); empty when no frame is running.
    static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                             uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Component*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                                 QueryTriggers triggers = QueryTriggers::Ignore);
};

} // namespace rm
