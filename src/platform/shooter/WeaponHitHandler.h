#pragma once
// Where the player's rays land. Each ray is cast from the view, skipping the
// player, and resolved by the layer of what it met:
//   layer 0   the world (and civilians): a dust impact and a push;
//   layer 1   breakables (and civilians): "Damage" to the object, a push;
//   layer 13  character bodies: the body part (or the character) takes the
//             hit as the player's, blood;
//   others    a dust impact and a push.
// The game's hook runs before the framework's handling on layer 0 and
// after it on the others.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace rm {

struct ShotHit {
    GameObject* object = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    float distance = 0.0f;
    float damage = 0.0f;
    float force = 0.0f;
};

class WeaponHitHandler : public Component {
public:
    static constexpr int kWorldLayer = 0;
    static constexpr int kBreakableLayer = 1;
    static constexpr int kCharacterLayer = 13;
    static constexpr float kImpactLifetime = 1.0f;

    // Layers a player ray can meet.
    uint32_t layerMask = 0xffffffffu;
    bool impactEffects = true;

    // Casts one ray; true when it met something.
    bool fireRay(const Vec3& origin, const Vec3& direction, float range, float damage, float force);
    // Applies a hit as if a ray had met it.
    void resolve(const ShotHit& hit);

    int raysFired() const { return m_rays; }
    int raysLanded() const { return m_landed; }
    // Rays that landed on a character: what a hit marker shows.
    int charactersHit() const { return m_characterHits; }

    void describe(Describer& d) const override;

private:
    int m_rays = 0;
    int m_landed = 0;
    int m_characterHits = 0;
    void impact(const ShotHit& hit, const char* kind);
};

} // namespace rm
