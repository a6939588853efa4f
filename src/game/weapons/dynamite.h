#pragma once
// A stick's fuse: it blows after `waitTime`, or at the first frame after it
// has taken `hitpoints` of damage, leaving its explosion a unit above where
// it lay. A shot at the firearms' 50 or a neighbour's blast sets it off, so
// blasts chain through sticks lying in each other's reach.

#include "platform/engine/core/Component.h"
#include "platform/weaponkit/KitPrefab.h"

class dynamite : public rm::Component {
public:
    rm::KitPrefab explosion;
    float waitTime = 2.0f;
    float hitpoints = 50.0f;

    void awake() override;
    void start() override;
    void update() override;
    void describe(rm::Describer& d) const override;

    void Damage(float damage) { hitpoints -= damage; }
    void explode();
    bool exploded() const { return m_exploded; }

private:
    bool m_exploded = false;
    rm::Sequence waitanddestroy();
};
