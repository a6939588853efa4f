#pragma once
// A thrown stick of dynamite: it flies, lands, and when the fuse is out
// blows up, pushing every rigid body in the blast radius and damaging every
// character (and the player) by how close they stood: full at the centre,
// nothing at the edge.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace rm {

class Dynamite : public Component {
public:
    float fuse = 3.0f;
    float radius = 6.0f;
    float damage = 150.0f;
    float force = 12.0f;  // impulse at the centre, N s
    float gravity = 20.0f;
    Vec3 velocity{0.0f};
    float groundHeight = 0.0f;
    // Its blast counts as this object's (the player's, usually).
    Ref<GameObject> thrower;

    void start() override;
    void update() override;

    bool exploded() const { return m_exploded; }
    // Blows up now.
    void explode();

private:
    double m_blowAt = 0.0;
    bool m_exploded = false;
};

} // namespace rm
