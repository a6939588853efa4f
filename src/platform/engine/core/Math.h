#pragma once
// Maths types of the engine: glm, with +X right, +Y up, +Z forward.

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace rm {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw), the
// order a first-person camera expects.
Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation that looks along `forward` with `up` as close to up as it can be.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

float moveTowards(float current, float target, float maxDelta);
float lerpAngle(float a, float b, float t);
// From a to b by t, t held to [0, 1].
float lerp(float a, float b, float t);
// Linear blend of rotations (normalised), the short way round; t held to [0, 1].
Quat nlerp(const Quat& from, Quat to, float t);
float deltaAngle(float a, float b);
float clamp01(float v);
float inverseLerp(float a, float b, float v);

} // namespace rm
