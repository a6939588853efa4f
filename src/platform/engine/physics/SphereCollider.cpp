/*
 * Implements the sphere collider's shape setters and its description; the shape itself lives in
 * the ColliderBody member, not here.
 */
#include "platform/engine/physics/SphereCollider.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

namespace rm {

SphereCollider::SphereCollider() : m_body(*this, ColliderKind::Sphere) {}

void SphereCollider::setCenter(const Vec3& c) {
    // Works on a copy and hands back the whole shape, so changing the centre keeps the radius.
    ShapeDef s = m_body.shape();
    s.center = c;
    m_body.setShape(std::move(s));
}

void SphereCollider::setRadius(float r) {
    ShapeDef s = m_body.shape();
    s.radius = r;
    m_body.setShape(std::move(s));
}

void SphereCollider::describe(Describer& d) const {
    d.field("collider", ColliderBody::kindName(m_body.kind()));
    d.field("radius", radius());
    ColliderBody::describeVec(d, "center", center());
    d.field("isTrigger", isTrigger());
    d.field("layer", gameObject().layer());
}

} // namespace rm
