/*
 * Converts colours to and from packed 32-bit integers, and supplies the boxes, planes and matrices
 * that culling and a left-handed camera need. The projection times the view gives the matrix that
 * Frustum::fromMatrix cuts into planes; boxes moved by Bounds::transformed can then be tested
 * against them. None of these functions keeps state between calls.
 */
#include "platform/engine/render/RenderTypes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace rm {

uint32_t packColor(const Rgba& c) {
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Red lands in the lowest byte and alpha in the highest, so opaque red packs to 0xff0000ff;
    // hexColor takes red from the high end instead.
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Rgba unpackColor(uint32_t c) {
    return Rgba(float(c & 255u), float((c >> 8) & 255u), float((c >> 16) & 255u), float(c >> 24)) / 255.0f;
}

Rgba hexColor(uint32_t rgb, float alpha) {
    return Rgba(float((rgb >> 16) & 255u) / 255.0f, float((rgb >> 8) & 255u) / 255.0f, float(rgb & 255u) / 255.0f, alpha);
}

Bounds Bounds::transformed(const Mat4& m) const {
    Bounds out;
    if (!valid()) return out;
    // Arvo's method: the centre moves, the extents spread by |M|.
    Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    Vec3 e = extents();
    Vec3 r(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += std::fabs(m[j][i]) * e[j];
    out.min = c - r;
    out.max = c + r;
    return out;
}

float Bounds::distanceTo(const Vec3& p) const {
    if (!valid()) return 0.0f;
    Vec3 d = glm::max(glm::max(min - p, p - max), Vec3(0.0f));
    return glm::length(d);
}

Frustum Frustum::fromMatrix(const Mat4& m) {
    Frustum f;
    Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x, y, z <= w, so each sum or difference of rows is zero on one face
    // and positive inside.
    f.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (auto& p : f.planes) p /= glm::length(Vec3(p));
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    if (!b.valid()) return false;
    Vec3 c = b.center(), e = b.extents();
    for (const auto& p : planes) {
        float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
        // A box is rejected only when wholly behind one plane; one outside near a corner can still
        // pass.
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

Mat4 trs(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(quatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

Mat4 viewMatrix(const Vec3& eye, const Quat& rotation) {
    // World to camera: the inverse of the camera's pose. Camera space keeps
    // +Z forward; the projection below maps +Z into the screen.
    Mat4 pose = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(rotation);
    return glm::inverse(pose);
}

Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovDegrees), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

float uprightFieldOfView(float fovDegrees, float aspect) {
    if (aspect >= 1.0f) return fovDegrees;
    // Widens the half-angle's tangent by 1 / aspect: 60 degrees at aspect 0.5 gives 0.577 / 0.5 =
    // 1.155, about 98 degrees.
    const float half = std::tan(glm::radians(fovDegrees) * 0.5f) / std::max(aspect, 1e-4f);
    return glm::degrees(2.0f * std::atan(half));
}

} // namespace rm
