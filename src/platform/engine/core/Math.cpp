/*
 * Converts between Euler angles and quaternions, builds look rotations, and steps or blends
 * numbers, angles and rotations. Angles go in and out in degrees and become radians only around
 * the trigonometry. quatFromEuler and eulerFromQuat rely on the same yaw * pitch * roll order, so
 * they must change together.
 */
#include "platform/engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace rm {

Quat quatFromEuler(const Vec3& d) {
    Quat qy = glm::angleAxis(glm::radians(d.y), kUp);
    Quat qx = glm::angleAxis(glm::radians(d.x), kRight);
    Quat qz = glm::angleAxis(glm::radians(d.z), kForward);
    return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
    // Inverse of quatFromEuler (yaw * pitch * roll).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column, so m[2] is where +Z ends up, and its y is minus the sine of the
    // pitch.
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis, so yaw takes the
        // whole turn and roll is 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0.0f ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // With up along forward the cross product vanishes, so +Z stands in for up, then a fixed right
    // axis.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float moveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target: 9.5 towards 10 by 1 gives 10, not 10.5.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float deltaAngle(float a, float b) {
    // The short way round: from 350 to 10 the raw -340 becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Quat nlerp(const Quat& from, Quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; the flip picks the nearer one.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

} // namespace rm
