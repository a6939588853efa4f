#pragma once
// Plain values the render server and its devices pass around: vertices,
// bounds, frustums, colours packed for the GPU, and the few enums cameras
// and materials share. Colours are linear RGBA in Vec4 (0..1).

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Layers.h"

#include <array>
#include <cstdint>

namespace rm {

using Rgba = Vec4;

// Flat-shaded vertex: each face carries its own normal; colour is RGBA8.
struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    uint32_t color = 0xffffffffu;
};

uint32_t packColor(const Rgba& c);
Rgba unpackColor(uint32_t c);
// 0xRRGGBB as written in art code, alpha 1.
Rgba hexColor(uint32_t rgb, float alpha = 1.0f);

struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};

    bool valid() const { return min.x <= max.x; }
    void expand(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void expand(const Bounds& b) {
        if (b.valid()) {
            expand(b.min);
            expand(b.max);
        }
    }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box that holds this one after `m`.
    Bounds transformed(const Mat4& m) const;
    // Distance from `p` to the nearest point of the box (0 inside).
    float distanceTo(const Vec3& p) const;
};

// Six planes pointing inwards, from a view-projection matrix (GL clip space).
struct Frustum {
    std::array<Vec4, 6> planes{};
    static Frustum fromMatrix(const Mat4& viewProjection);
    bool intersects(const Bounds& b) const;
};

enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
enum class BlendMode { Opaque, Alpha, Additive };
enum class LightType { Directional, Point };

// Model matrix and tint of one drawn copy of a mesh.
struct InstanceData {
    Mat4 model{1.0f};
    Rgba tint{1.0f};
};

// Translation, rotation in degrees (as Transform's euler order) and scale.
Mat4 trs(const Vec3& position, const Vec3& eulerDegrees = Vec3(0.0f), const Vec3& scale = Vec3(1.0f));

// Left-handed view and GL projection for +Z forward.
Mat4 viewMatrix(const Vec3& eye, const Quat& rotation);
Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
// The vertical field of view that keeps, on a screen taller than wide, the
// width of view a square screen has at `fovDegrees`: an upright screen then
// sees more above and below rather than less at the sides. Landscape
// screens keep `fovDegrees`.
float uprightFieldOfView(float fovDegrees, float aspect);

using LayerDistances = std::array<float, kLayerCount>;

} // namespace rm
