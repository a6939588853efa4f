/*
 * Wraps a ColliderBody as a box component: the getters read the body's shape, and enabling or
 * disabling the component creates or removes the body in the physics world.
 */
#pragma once
// A box collider: size in the object's local units, centred on `center`.

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/ColliderBody.h"

#include <vector>

namespace rm {

class BoxCollider : public Component {
public:
    BoxCollider();

    bool isTrigger() const { return m_body.isTrigger(); }
    void setTrigger(bool trigger) { m_body.setTrigger(trigger); }
    Vec3 center() const { return m_body.shape().center; }
    void setCenter(const Vec3& c);
    Vec3 size() const { return m_body.shape().halfExtents * 2.0f; }
    void setSize(const Vec3& size);
    ColliderBody& body() { return m_body; }
    const ColliderBody& body() const { return m_body; }

    void onEnable() override { m_body.enable(); }
    void onDisable() override { m_body.disable(); }
    void describe(Describer& d) const override;

private:
    // Holds the one copy of centre, size and trigger flag, so they survive while no physics body
    // exists.
    ColliderBody m_body;
};

} // namespace rm
