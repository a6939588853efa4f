/*
 * Forwards a mesh component's edits to its collider body: each setter copies the whole current
 * shape, changes its own part and hands the copy back, so the other fields survive.
 */
#include "platform/engine/physics/MeshCollider.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

namespace rm {

MeshCollider::MeshCollider() : m_body(*this, ColliderKind::Mesh) {}

void MeshCollider::setCenter(const Vec3& c) {
    ShapeDef s = m_body.shape();
    s.center = c;
    m_body.setShape(std::move(s));
}

// Leftover indices are not counted: seven indices report two triangles.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    ShapeDef s = m_body.shape();
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    m_body.setShape(std::move(s));
}

void MeshCollider::describe(Describer& d) const {
    d.field("collider", ColliderBody::kindName(m_body.kind()));
    d.field("triangles", triangleCount());
    d.field("isTrigger", isTrigger());
    d.field("layer", gameObject().layer());
}

} // namespace rm
