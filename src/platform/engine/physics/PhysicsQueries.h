#pragma once
// The physics world's questions about space: the closest ray hit, every ray
// hit, what touches a sphere, where a capsule sweeping along stops, and what
// a capsule stands inside. They work on Bullet's objects and know nothing of
// body handles; the world turns the answers into its own types.
//
// Rules shared by all of them: a layer mask picks the candidates; triggers
// take part only when asked (never in sweeps and penetrations); one object
// may be left out; bad input (not finite, no length, no radius) finds
// nothing.

#include "platform/engine/core/Math.h"

#include <btBulletCollisionCommon.h>

#include <optional>
#include <vector>

namespace rm {

class PhysicsQueries {
public:
    struct Ray {
        const btCollisionObject* object = nullptr;
        Vec3 point{0.0f}, normal{0.0f};
        float distance = 0.0f;
    };
    struct Sweep {
        const btCollisionObject* object = nullptr;
        Vec3 point{0.0f}, normal{0.0f};
        float fraction = 0.0f;
    };
    // `normal` points out of `object` toward the probe.
    struct Touch {
        const btCollisionObject* object = nullptr;
        Vec3 normal{0.0f};
        float depth = 0.0f;
    };

    explicit PhysicsQueries(btCollisionWorld& world);

    // A negative or infinite `maxDistance` reaches as far as rays go.
    std::optional<Ray> closestRay(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                                  bool triggers, const btCollisionObject* ignore) const;
    // The nearest crossing of each object, nearest first.
    std::vector<Ray> allRays(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                             bool triggers) const;
    // Appends the objects overlapping the sphere; returns how many.
    int sphereTouches(const Vec3& center, float radius, uint32_t mask, bool triggers,
                      std::vector<const btCollisionObject*>& out);
    // An upright capsule of `height` (caps included) from `from` to `to`.
    std::optional<Sweep> sweepCapsule(float radius, float height, const Vec3& from, const Vec3& to, uint32_t mask,
                                      const btCollisionObject* ignore) const;
    // Appends the deepest touch of each object the capsule overlaps; returns how many.
    int capsuleTouches(float radius, float height, const Vec3& center, uint32_t mask, const btCollisionObject* ignore,
                       std::vector<Touch>& out) const;

private:
    btCollisionWorld& m_world;
    btSphereShape m_sphere{1.0f};
    btCollisionObject m_sphereObject;
};

} // namespace rm
