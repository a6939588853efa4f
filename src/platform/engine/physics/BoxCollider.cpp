/*
 * Each setter copies the body's ShapeDef, changes one field and hands the whole shape back through
 * setShape, which also updates a live body.
 */
#include "platform/engine/physics/BoxCollider.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

namespace rm {

BoxCollider::BoxCollider() : m_body(*this, ColliderKind::Box) {}

void BoxCollider::setCenter(const Vec3& c) {
    ShapeDef s = m_body.shape();
    s.center = c;
    m_body.setShape(std::move(s));
}

void BoxCollider::setSize(const Vec3& size) {
    ShapeDef s = m_body.shape();
    // A size of (-2, 4, 6) is stored as (1, 2, 3), so size() reads back (2, 4, 6).
    s.halfExtents = glm::abs(size) * 0.5f;
    m_body.setShape(std::move(s));
}

void BoxCollider::describe(Describer& d) const {
    d.field("collider", ColliderBody::kindName(m_body.kind()));
    ColliderBody::describeVec(d, "size", size());
    ColliderBody::describeVec(d, "center", center());
    d.field("isTrigger", isTrigger());
    d.field("layer", gameObject().layer());
}

} // namespace rm
