#pragma once
// Procedural low-poly shapes, flat shaded, each placed by a matrix and given
// a colour, appended to one mesh. Unit shapes are centred on the origin and
// one metre across (a unit box spans -0.5..0.5); the matrix scales them.
// Props are compounds: a barrel is a few cylinders in one mesh, so a town of
// thousands of parts is a few meshes to draw.
//
//   MeshBuilder b;
//   b.box(trs({0, 1, 0}, {}, {2, 2, 2}), hexColor(0x8a5a32));
//   MeshPtr crate = b.build();

#include "platform/engine/render/Mesh.h"

namespace rm {

class MeshBuilder {
public:
    MeshBuilder& box(const Mat4& m, const Rgba& color);
    // Along Y; radiusTop/radiusBottom of the unit shape are 0.5 x the factors.
    MeshBuilder& cylinder(const Mat4& m, const Rgba& color, int segments = 10, float topFactor = 1.0f,
                          bool caps = true);
    MeshBuilder& cone(const Mat4& m, const Rgba& color, int segments = 10) {
        return cylinder(m, color, segments, 0.0f, true);
    }
    MeshBuilder& sphere(const Mat4& m, const Rgba& color, int rings = 6, int segments = 10);
    // Along Y: `height` end to end, hemispherical ends of `radius` (unscaled metres, then m).
    MeshBuilder& capsule(const Mat4& m, const Rgba& color, float radius = 0.5f, float height = 2.0f,
                         int segments = 10);
    // The XZ square facing +Y, split in `cells` x `cells` quads.
    MeshBuilder& plane(const Mat4& m, const Rgba& color, int cells = 1);
    // A triangular prism (roof ridge along X, apex at +Y).
    MeshBuilder& wedge(const Mat4& m, const Rgba& color);
    MeshBuilder& mesh(const Mesh& other, const Mat4& m = Mat4(1.0f), const Rgba& tint = Rgba(1.0f));

    // One face of three or four corners, its normal from the winding
    // (clockwise seen from the front, as +Z-forward left-handed space wants).
    MeshBuilder& triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Rgba& color);
    MeshBuilder& quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Rgba& color);

    Mesh& peek() { return m_mesh; }
    size_t triangleCount() const { return m_mesh.triangleCount(); }
    MeshPtr build();

    // Shared unit shapes (do not edit them): renderers that share a mesh
    // and a material are drawn instanced, in one call.
    static MeshPtr unitBox();
    static MeshPtr unitSphere();
    static MeshPtr unitCylinder();

private:
    Mesh m_mesh;
};

} // namespace rm
