#pragma once
// A black-powder rocket: it flies along its forward axis at `speed`,
// dropping a little under `gravity`, trailing smoke from its own particle
// system, and blows up where it first strikes anything outside the
// shooter's body, or when `lifeTime` runs out. The blast is a copy of
// `explosion` (the dynamite's: sound, then push and damage in its radius),
// left a little short of the surface so it is not buried in it.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/weaponkit/KitPrefab.h"

class rocket : public rm::Component {
public:
    rm::KitPrefab explosion;
    float speed = 30.0f;
    float gravity = 2.0f;
    float lifeTime = 4.0f;
    rm::Ref<rm::GameObject> ignoreRoot;

    void start() override;
    void update() override;
    void describe(rm::Describer& d) const override;

    void explode(const rm::Vec3& at);
    bool exploded() const { return m_exploded; }
    float flown() const { return m_flown; }

private:
    rm::Vec3 m_velocity{0.0f};
    float m_age = 0.0f;
    float m_flown = 0.0f;
    bool m_exploded = false;
    bool ignored(const rm::GameObject* o) const;
};
