/*
 * Generates shapes as flat polygons. Most shape methods work out corners in unit space and pass
 * them to Shape::face, which places them with the matrix, turns them outward and appends triangles
 * to m_mesh; triangle and quad take final positions and keep the caller's winding. Shapes pile up
 * in m_mesh until build() hands it over and starts an empty one. Edits made here directly end with
 * touch(), so cached bounds are worked out again.
 */
#include "platform/engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rm {
namespace {

constexpr float kPi = 3.14159265358979f;

// Holds what the faces of one shape have in common. The inside point lets the shape methods list
// corners in either direction, because face() works out the winding itself.
struct Shape {
    MeshBuilder& b;
    const Mat4& m;
    uint32_t color;
    Vec3 inside;  // a point inside the convex shape (world), to orient faces outward

    // Takes a flat convex polygon in local space, by value because the corners are transformed and
    // perhaps reversed in place. Orientation is decided after the transform, so a mirroring matrix
    // still gives outward faces.
    void face(std::vector<Vec3> c, Mesh& out) const {
        for (Vec3& p : c) p = Vec3(m * Vec4(p, 1.0f));
        Vec3 centroid(0.0f);
        for (const Vec3& p : c) centroid += p;
        centroid /= float(c.size());
        Vec3 n(0.0f);
        // The sum of the fan's cross products points along the face and is twice its area long, so
        // one collapsed triangle does not spoil the normal.
        for (size_t i = 1; i + 1 < c.size(); ++i) n += glm::cross(c[i] - c[0], c[i + 1] - c[0]);
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate (a cone's tip)
        if (glm::dot(n, centroid - inside) < 0.0f) {
            std::reverse(c.begin(), c.end());
            n = -n;
        }
        n = glm::normalize(n);
        for (size_t i = 1; i + 1 < c.size(); ++i) {
            Vec3 t = glm::cross(c[i] - c[0], c[i + 1] - c[0]);
            // A quad with two corners in one place, as at a capsule's poles, loses one triangle
            // and keeps the other.
            if (glm::dot(t, t) < 1e-14f) continue;
            // Triangles share no vertices, so each face keeps its own flat normal: a box has 12
            // triangles and 36 vertices.
            const uint32_t base = uint32_t(out.vertices.size());
            out.vertices.push_back({c[0], n, color});
            out.vertices.push_back({c[i], n, color});
            out.vertices.push_back({c[i + 1], n, color});
            out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
        }
    }
};

Vec3 worldPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

} // namespace

MeshBuilder& MeshBuilder::box(const Mat4& m, const Rgba& color) {
    Shape s{*this, m, packColor(color), worldPoint(m, Vec3(0.0f))};
    const Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    for (int a = 0; a < 3; ++a) {
        // Cycling the axes gives the two directions that span the face: for a = 1, n is Y, u is Z
        // and v is X.
        Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        for (float sign : {1.0f, -1.0f}) {
            Vec3 c = n * 0.5f * sign;
            s.face({c - 0.5f * u - 0.5f * v, c + 0.5f * u - 0.5f * v, c + 0.5f * u + 0.5f * v, c - 0.5f * u + 0.5f * v}, m_mesh);
        }
    }
    m_mesh.touch();
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(const Mat4& m, const Rgba& color, int segments, float topFactor, bool caps) {
    segments = std::max(segments, 3);
    Shape s{*this, m, packColor(color), worldPoint(m, Vec3(0.0f))};
    const float rb = 0.5f, rt = 0.5f * topFactor;
    std::vector<Vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * float(i) / float(segments);
        Vec3 d(std::cos(a), 0.0f, std::sin(a));
        bottom.push_back(d * rb + Vec3(0, -0.5f, 0));
        top.push_back(d * rt + Vec3(0, 0.5f, 0));
    }
    for (int i = 0; i < segments; ++i) {
        // The last segment wraps to corner 0 and closes the side.
        int j = (i + 1) % segments;
        // With topFactor 0 the top ring shrinks to one point, so the sides are triangles and the
        // top cap is left out.
        if (rt <= 1e-6f)
            s.face({bottom[i], bottom[j], top[i]}, m_mesh);
        else
            s.face({bottom[i], bottom[j], top[j], top[i]}, m_mesh);
    }
    if (caps) {
        // A cap is one polygon that face() cuts into a fan: 10 segments give 8 triangles.
        s.face(bottom, m_mesh);
        if (rt > 1e-6f) s.face(top, m_mesh);
    }
    m_mesh.touch();
    return *this;
}

MeshBuilder& MeshBuilder::sphere(const Mat4& m, const Rgba& color, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    Shape s{*this, m, packColor(color), worldPoint(m, Vec3(0.0f))};
    // Ring 0 is the south pole and ring `rings` the north pole, on a sphere of radius 0.5.
    auto point = [&](int r, int i) {
        float lat = -0.5f * kPi + kPi * float(r) / float(rings);
        float lon = 2.0f * kPi * float(i) / float(segments);
        return 0.5f * Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
    };
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            // At the poles one edge of the quad has no length, so a triangle is made instead. 8
            // rings of 12 segments give 12 + 6 * 24 + 12 = 168 triangles.
            if (r == 0)
                s.face({point(0, i), point(1, j), point(1, i)}, m_mesh);
            else if (r == rings - 1)
                s.face({point(r, i), point(r, j), point(rings, i)}, m_mesh);
            else
                s.face({point(r, i), point(r, j), point(r + 1, j), point(r + 1, i)}, m_mesh);
        }
    m_mesh.touch();
    return *this;
}

MeshBuilder& MeshBuilder::capsule(const Mat4& m, const Rgba& color, float radius, float height, int segments) {
    segments = std::max(segments, 3);
    radius = std::max(radius, 1e-3f);
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius gives 0, which leaves a sphere of that radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    Shape s{*this, m, packColor(color), worldPoint(m, Vec3(0.0f))};
    const int hemi = 3;  // rings per end
    std::vector<std::pair<float, float>> rows;  // (latitude, y offset)
    // The equator is listed twice, at -half and at +half, so the band between rows 3 and 4 is the
    // straight side. When half is 0 that band has no area and face() drops it.
    for (int r = 0; r <= hemi; ++r) rows.push_back({-0.5f * kPi + 0.5f * kPi * float(r) / hemi, -half});
    for (int r = 0; r <= hemi; ++r) rows.push_back({0.5f * kPi * float(r) / hemi, half});
    auto point = [&](size_t row, int i) {
        float lat = rows[row].first, lon = 2.0f * kPi * float(i) / float(segments);
        return Vec3(std::cos(lat) * std::cos(lon) * radius, std::sin(lat) * radius + rows[row].second,
                    std::cos(lat) * std::sin(lon) * radius);
    };
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            s.face({point(r, i), point(r, j), point(r + 1, j), point(r + 1, i)}, m_mesh);
        }
    m_mesh.touch();
    return *this;
}

MeshBuilder& MeshBuilder::plane(const Mat4& m, const Rgba& color, int cells) {
    cells = std::max(cells, 1);
    // A plane has no inside, so a point below it stands in and makes the faces look up.
    Shape s{*this, m, packColor(color), worldPoint(m, Vec3(0.0f, -1.0f, 0.0f))};
    const float step = 1.0f / float(cells);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            float x0 = -0.5f + step * float(x), z0 = -0.5f + step * float(z);
            s.face({Vec3(x0, 0, z0), Vec3(x0, 0, z0 + step), Vec3(x0 + step, 0, z0 + step), Vec3(x0 + step, 0, z0)}, m_mesh);
        }
    m_mesh.touch();
    return *this;
}

MeshBuilder& MeshBuilder::wedge(const Mat4& m, const Rgba& color) {
    // The point lies within the prism: at y = -0.2 the slopes are at z = -0.35 and 0.35.
    Shape s{*this, m, packColor(color), worldPoint(m, Vec3(0.0f, -0.2f, 0.0f))};
    Vec3 a(-0.5f, -0.5f, -0.5f), b(0.5f, -0.5f, -0.5f), c(0.5f, -0.5f, 0.5f), d(-0.5f, -0.5f, 0.5f);
    Vec3 e(-0.5f, 0.5f, 0.0f), f(0.5f, 0.5f, 0.0f);
    s.face({a, b, c, d}, m_mesh);
    s.face({a, b, f, e}, m_mesh);
    s.face({d, c, f, e}, m_mesh);
    s.face({a, d, e}, m_mesh);
    s.face({b, c, f}, m_mesh);
    m_mesh.touch();
    return *this;
}

MeshBuilder& MeshBuilder::mesh(const Mesh& other, const Mat4& m, const Rgba& tint) {
    m_mesh.append(other, m, tint);
    return *this;
}

MeshBuilder& MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Rgba& color) {
    Vec3 n = glm::cross(b - a, c - a);
    // Corners on one line have no normal to normalize, so nothing is added.
    if (glm::dot(n, n) < 1e-14f) return *this;
    n = glm::normalize(n);
    uint32_t col = packColor(color), base = uint32_t(m_mesh.vertices.size());
    m_mesh.vertices.push_back({a, n, col});
    m_mesh.vertices.push_back({b, n, col});
    m_mesh.vertices.push_back({c, n, col});
    m_mesh.indices.insert(m_mesh.indices.end(), {base, base + 1, base + 2});
    m_mesh.touch();
    return *this;
}

// Splits along a-c, and each half gets its own normal, so four corners that are not in one plane
// show a crease there.
MeshBuilder& MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Rgba& color) {
    triangle(a, b, c, color);
    return triangle(a, c, d, color);
}

MeshPtr MeshBuilder::build() {
    auto out = std::make_shared<Mesh>(std::move(m_mesh));
    out->touch();
    // Gives the builder a known empty mesh, so it can go on with the next shape.
    m_mesh = Mesh{};
    return out;
}

MeshPtr MeshBuilder::unitBox() {
    // Built on the first call and kept; later calls return the same pointer, which is what lets
    // renderers share the mesh.
    static const MeshPtr shape = [] {
        MeshBuilder b;
        b.box(Mat4(1.0f), Rgba(1.0f));
        return b.build();
    }();
    return shape;
}

MeshPtr MeshBuilder::unitSphere() {
    static const MeshPtr shape = [] {
        MeshBuilder b;
        b.sphere(Mat4(1.0f), Rgba(1.0f), 8, 12);
        return b.build();
    }();
    return shape;
}

MeshPtr MeshBuilder::unitCylinder() {
    static const MeshPtr shape = [] {
        MeshBuilder b;
        b.cylinder(Mat4(1.0f), Rgba(1.0f), 12);
        return b.build();
    }();
    return shape;
}

} // namespace rm
