/*
 * Wraps a ColliderBody as a capsule component. Dimensions are kept unscaled in the body's shape,
 * which the getters read directly; the object's scale is applied when the shape is handed to the
 * physics world.
 */
#pragma once
// A capsule collider along one local axis (0 x, 1 y, 2 z); height is end to end.

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/ColliderBody.h"

#include <vector>

namespace rm {

class CapsuleCollider : public Component {
public:
    CapsuleCollider();

    bool isTrigger() const { return m_body.isTrigger(); }
    void setTrigger(bool trigger) { m_body.setTrigger(trigger); }
    Vec3 center() const { return m_body.shape().center; }
    void setCenter(const Vec3& c);
    float radius() const { return m_body.shape().radius; }
    void setRadius(float r);
    float height() const { return m_body.shape().height; }
    void setHeight(float h);
    int direction() const { return m_body.shape().axis; }
    void setDirection(int axis);
    ColliderBody& body() { return m_body; }
    const ColliderBody& body() const { return m_body; }

    void onEnable() override { m_body.enable(); }
    void onDisable() override { m_body.disable(); }
    void describe(Describer& d) const override;

private:
    // Built with a reference to this component, through which it reaches the transform, layer and
    // engine.
    ColliderBody m_body;
};

} // namespace rm
