/*
 * Solves a two-bone chain with the law of cosines. The solver clamps the target distance to what
 * the bones can span, picks a bend plane from the hint, places the middle and end joints, then
 * uses the shortest-arc helper to turn the old bone directions into the new ones. It keeps no
 * state between calls.
 */
#include "platform/engine/anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

constexpr float kTiny = 1e-6f;

glm::vec3 anyPerpendicular(glm::vec3 v) {
    // Crossing with an axis nearly parallel to v would give a vector too short to normalize, so a
    // unit v close to X uses Y instead.
    const glm::vec3 axis = std::fabs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

} // namespace

glm::quat TwoBoneIk::fromTo(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < kTiny || lb < kTiny)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    a /= la;
    b /= lb;
    const float d = glm::dot(a, b);
    if (d > 1.0f - 1e-7f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Opposite directions have no single shortest arc and a zero cross product, so any half-turn
    // axis will do.
    if (d < -1.0f + 1e-7f)
        return glm::angleAxis(glm::pi<float>(), anyPerpendicular(a));
    const glm::vec3 c = glm::cross(a, b);
    // Normalizing (1 + cos, cross) halves the angle without trigonometry. At 90 degrees, w = 1 and
    // the cross has length 1, giving 0.707 and 0.707.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

TwoBoneIk::Result TwoBoneIk::solve(glm::vec3 root, glm::vec3 mid, glm::vec3 end, glm::vec3 target, glm::vec3 hint) {
    Result r;
    r.mid = mid;
    r.end = end;
    const float upperLen = glm::length(mid - root);
    const float lowerLen = glm::length(end - mid);
    // A bone without length has no direction to rotate, so the joints come back unmoved with
    // identity rotations.
    if (upperLen < kTiny || lowerLen < kTiny)
        return r;

    glm::vec3 toTarget = target - root;
    float dist = glm::length(toTarget);
    // A target on the root gives no direction, so the chain's present one is kept.
    glm::vec3 dir = dist > kTiny ? toTarget / dist : glm::normalize(end - root + glm::vec3(0, kTiny, 0));
    const float maxReach = upperLen + lowerLen;
    const float minReach = std::fabs(upperLen - lowerLen);
    r.reachable = dist <= maxReach + 1e-4f && dist >= minReach - 1e-4f;
    // Keep a hair off full extension so the bend plane stays defined.
    dist = std::clamp(dist, minReach + 1e-4f, maxReach - 1e-4f);

    glm::vec3 plane = glm::cross(dir, hint - root);
    // A hint in line with the target defines no plane. The present bend is tried next, then an
    // arbitrary perpendicular.
    if (glm::length(plane) < 1e-5f)
        plane = glm::cross(dir, mid - root);
    if (glm::length(plane) < 1e-5f)
        plane = anyPerpendicular(dir);
    const glm::vec3 bend = glm::normalize(glm::cross(glm::normalize(plane), dir));

    // Gives the angle at the root. With both bones 1 long and the target 1 away, cosA is 0.5, so
    // the middle joint lands 0.5 along dir and 0.866 toward the bend.
    const float cosA =
        std::clamp((upperLen * upperLen + dist * dist - lowerLen * lowerLen) / (2.0f * upperLen * dist), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const glm::vec3 newMid = root + dir * (upperLen * cosA) + bend * (upperLen * sinA);
    const glm::vec3 newEnd = root + dir * dist;

    r.upper = fromTo(mid - root, newMid - root);
    // The lower bone is carried along by the upper one, so its own rotation is measured from where
    // that leaves the end.
    const glm::vec3 movedEnd = root + r.upper * (end - root);
    r.lower = fromTo(movedEnd - newMid, newEnd - newMid);
    r.mid = newMid;
    r.end = newEnd;
    return r;
}

} // namespace rm
