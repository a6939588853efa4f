#pragma once
// Position, rotation and scale of a GameObject, local to its parent.
//
// World values are computed from the parent chain once per change and kept:
// a change of the local values (or of the parent) marks this transform and
// everything below it stale, and the next query recomputes. The hierarchy
// itself (parent, children) lives on GameObject.

#include "platform/engine/core/Math.h"

#include <cstdint>

namespace rm {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}

    GameObject& gameObject() const { return *m_owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) { m_localPosition = p; touch(); }
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quat& q) { m_localRotation = glm::normalize(q); touch(); }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) { m_localScale = s; touch(); }
    Vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalEulerAngles(const Vec3& d) { setLocalRotation(quatFromEuler(d)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& d) { setRotation(quatFromEuler(d)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    void translate(const Vec3& d, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = kUp);

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const { return world().matrix; }
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(const Vec3& v) const;

    // Bumped on every change of this transform's own values; caches that
    // mirror a transform (physics, render) compare it.
    uint32_t version() const { return m_version; }

    // Marks the world values of this transform and everything below it
    // stale; called on every local change and on a change of parent.
    void invalidateWorld();

private:
    GameObject* m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    uint32_t m_version = 0;

    // The world values as the parent chain gives them; valid while !stale.
    // A stale transform's descendants are all stale too, so marking stops
    // at the first one already marked.
    struct World {
        Mat4 matrix{1.0f};
        Mat4 inverse{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        bool stale = true;
        bool inverseStale = true;
    };
    mutable World m_world;

    const World& world() const;
    void touch() {
        ++m_version;
        invalidateWorld();
    }
};

} // namespace rm
