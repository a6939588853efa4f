#pragma once
// The weapon kit's hitscan: `projectilecount` rays from this object along
// its forward axis, each bent sideways and upwards by its own random amounts
// in [-inaccuracy, +inaccuracy], reaching `range`. A rigid body hit is
// pushed at the hit point along the ray by `force`; the object hit and its
// parents hear "Damage" with `damage`; an impact effect chosen by the hit
// object's tag is left at the point, facing out of the surface.
//
// The shooter's own body (`ignoreRoot` and below) is never hit.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/weaponkit/KitPrefab.h"

#include <map>
#include <string>
#include <vector>

namespace rm {

class KitRayFirer : public Component {
public:
    float inaccuracy = 0.02f;
    float damage = 50.0f;
    float range = 100.0f;
    float force = 500.0f;
    int projectilecount = 1;
    uint32_t layerMask = kAllLayers;
    Ref<GameObject> ignoreRoot;
    // By the hit object's tag; `defaultImpact` for any other tag.
    std::map<std::string, KitPrefab, std::less<>> impactEffects;
    KitPrefab defaultImpact;

    struct RayResult {
        Vec3 direction{0.0f};
        bool hit = false;
        float distance = 0.0f;
        Vec3 point{0.0f};
        std::string object;
    };
    struct Shot {
        int rays = 0;
        int hits = 0;
        float nearest = 0.0f;  // distance of the closest hit, 0 without one
        std::vector<RayResult> results;
    };

    // One firing; returns how many rays hit something.
    int fire();
    const Shot& lastShot() const { return m_last; }
    int shotsFired() const { return m_shots; }

    void describe(Describer& d) const override;

private:
    Shot m_last;
    int m_shots = 0;
    bool ignored(const GameObject* o) const;
};

} // namespace rm
