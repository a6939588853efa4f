/*
 * Derives world values from the local ones through a cache filled on demand. Local setters mark
 * the subtree stale, and world() refills from the parent's cache, going up only as far as it is
 * stale. World-space setters convert into the parent's space and pass through the local setters,
 * so the marking is never bypassed.
 */
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/GameObject.h"

namespace rm {

Transform* Transform::parent() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

// Translation times rotation times scale: a point is scaled first, then turned, then moved.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

void Transform::invalidateWorld() {
    // Stopping here is sound because world() refreshes the parent before the child, so no fresh
    // transform sits below a stale one.
    if (m_world.stale) return;
    m_world.stale = true;
    m_world.inverseStale = true;
    for (GameObject* c : m_owner->children()) c->transform().invalidateWorld();
}

const Transform::World& Transform::world() const {
    if (!m_world.stale) return m_world;
    // The same products, in the same order, as walking the chain each time.
    if (Transform* p = parent()) {
        const World& pw = p->world();
        m_world.matrix = pw.matrix * localMatrix();
        m_world.rotation = pw.rotation * m_localRotation;
        // Multiplied per component, without regard to rotation: (2,1,1) over (1,3,1) gives
        // (2,3,1). The matrix alone carries any shear.
        m_world.scale = pw.scale * m_localScale;
    } else {
        m_world.matrix = localMatrix();
        m_world.rotation = m_localRotation;
        m_world.scale = m_localScale;
    }
    m_world.stale = false;
    m_world.inverseStale = true;
    return m_world;
}

Mat4 Transform::worldToLocalMatrix() const {
    const World& w = world();
    if (w.inverseStale) {
        m_world.inverse = glm::inverse(w.matrix);
        m_world.inverseStale = false;
    }
    return m_world.inverse;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const Vec3& pos) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(pos) : pos);
}

Quat Transform::rotation() const { return world().rotation; }

void Transform::setRotation(const Quat& q) {
    Transform* p = parent();
    // World is parent times local, so local is the parent's inverse times world.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const { return world().scale; }

void Transform::translate(const Vec3& d, Space space) {
    // A Self move is turned but not scaled: (0,0,1) covers one world unit at any scale.
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = quatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    // About (1,0,0), an object at (3,0,0) turned 180 degrees around y has its offset (2,0,0)
    // become (-2,0,0) and lands at (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) { setRotation(lookRotation(target - position(), up)); }

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
// The zero w drops the translation but keeps the scale, unlike transformDirection.
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

} // namespace rm
