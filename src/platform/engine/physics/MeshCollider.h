#pragma once
// A triangle mesh collider for level geometry. It never simulates: on an
// object with a Rigidbody it moves as a kinematic body.

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/ColliderBody.h"

#include <vector>

namespace rm {

class MeshCollider : public Component {
public:
    MeshCollider();

    bool isTrigger() const { return m_body.isTrigger(); }
    void setTrigger(bool trigger) { m_body.setTrigger(trigger); }
    Vec3 center() const { return m_body.shape().center; }
    void setCenter(const Vec3& c);
    // Triangles as index triples into vertices, in the object's local space.
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    int triangleCount() const { return int(m_body.shape().indices.size() / 3); }
    const std::vector<Vec3>& vertices() const { return m_body.shape().vertices; }
    const std::vector<uint32_t>& indices() const { return m_body.shape().indices; }
    ColliderBody& body() { return m_body; }
    const ColliderBody& body() const { return m_body; }

    void onEnable() override { m_body.enable(); }
    void onDisable() override { m_body.disable(); }
    void describe(Describer& d) const override;

private:
    ColliderBody m_body;
};

} // namespace rm
