/*
 * Gives an object a sphere shape by wrapping a ColliderBody, which holds the shape and trigger
 * flag. Getters read from that member, setters write through it, and enabling or disabling the
 * component enables or disables it.
 */
#pragma once
// A sphere collider; the largest axis of the object's scale scales the radius.

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/ColliderBody.h"

#include <vector>

namespace rm {

class SphereCollider : public Component {
public:
    SphereCollider();

    bool isTrigger() const { return m_body.isTrigger(); }
    void setTrigger(bool trigger) { m_body.setTrigger(trigger); }
    Vec3 center() const { return m_body.shape().center; }
    void setCenter(const Vec3& c);
    float radius() const { return m_body.shape().radius; }
    void setRadius(float r);
    ColliderBody& body() { return m_body; }
    const ColliderBody& body() const { return m_body; }

    void onEnable() override { m_body.enable(); }
    void onDisable() override { m_body.disable(); }
    void describe(Describer& d) const override;

private:
    // Held by value and built with a reference to this component.
    ColliderBody m_body;
};

} // namespace rm
