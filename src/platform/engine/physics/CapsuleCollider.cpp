/*
 * Each setter copies the current ShapeDef, replaces one field and passes it to setShape, so the
 * other dimensions are kept and a live body is rebuilt from the full shape.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

namespace rm {

CapsuleCollider::CapsuleCollider() : m_body(*this, ColliderKind::Capsule) {}

void CapsuleCollider::setCenter(const Vec3& c) {
    ShapeDef s = m_body.shape();
    s.center = c;
    m_body.setShape(std::move(s));
}

void CapsuleCollider::setRadius(float r) {
    ShapeDef s = m_body.shape();
    s.radius = r;
    m_body.setShape(std::move(s));
}

void CapsuleCollider::setHeight(float h) {
    ShapeDef s = m_body.shape();
    s.height = h;
    m_body.setShape(std::move(s));
}

void CapsuleCollider::setDirection(int axis) {
    ShapeDef s = m_body.shape();
    // An axis outside 0 to 2 falls back to y, so setDirection(5) stores 1; worldShape uses this
    // value to index the scale.
    s.axis = (axis >= 0 && axis <= 2) ? axis : 1;
    m_body.setShape(std::move(s));
}

void CapsuleCollider::describe(Describer& d) const {
    d.field("collider", ColliderBody::kindName(m_body.kind()));
    d.field("radius", radius());
    d.field("height", height());
    d.field("direction", direction());
    ColliderBody::describeVec(d, "center", center());
    d.field("isTrigger", isTrigger());
    d.field("layer", gameObject().layer());
}

} // namespace rm
