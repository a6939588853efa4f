/*
 * Collects world geometry as a flat vertex and index soup for the nav mesh build, growing its
 * bounds as vertices arrive. Boxes and indexed meshes are reduced to single triangles, each with
 * three vertices of its own.
 */
#include "platform/engine/nav/NavMeshSource.h"

#include <array>
#include <cmath>

namespace rm {

int NavMeshSource::pushVertex(const glm::vec3& v)
{
    // The first vertex replaces the bounds; merging it with the zeros left by clear would stretch
    // them to the origin.
    if (m_vertices.empty()) {
        m_min = v;
        m_max = v;
    } else {
        m_min = glm::min(m_min, v);
        m_max = glm::max(m_max, v);
    }
    m_vertices.push_back(v.x);
    m_vertices.push_back(v.y);
    m_vertices.push_back(v.z);
    return vertexCount() - 1;
}

void NavMeshSource::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    // One NaN or infinity makes the whole sum non-finite, so a single test covers nine values.
    if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z))
        return;
    const int ia = pushVertex(a);
    const int ib = pushVertex(b);
    const int ic = pushVertex(c);
    m_indices.insert(m_indices.end(), {ia, ib, ic});
}

void NavMeshSource::addTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices)
{
    const int n = static_cast<int>(vertices.size());
    // One or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A bad index drops only its own triangle.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            continue;
        addTriangle(vertices[a], vertices[b], vertices[c]);
    }
}

void NavMeshSource::addBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation)
{
    const glm::vec3 h = glm::abs(halfExtents);
    const glm::quat q = glm::normalize(rotation);
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    auto corner = [&](int i) {
        const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        return local;
    };
    struct Face { std::array<int, 4> c; glm::vec3 out; };
    const std::array<Face, 6> faces{{
        {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
        {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},
        {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 3, 7, 6}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        // With unit half extents the first face has cross product (0, 0, 4) against an outward -z,
        // so corners 1 and 2 swap.
        std::array<glm::vec3, 4> p{corner(f.c[0]), corner(f.c[1]), corner(f.c[2]), corner(f.c[3])};
        // Wind each face so its normal points out of the box, whatever the table order.
        if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), f.out) < 0.0f)
            std::swap(p[1], p[3]);
        // Rotating after the winding test is fine, as rotation preserves winding.
        for (glm::vec3& v : p)
            v = center + q * v;
        addTriangle(p[0], p[1], p[2]);
        addTriangle(p[0], p[2], p[3]);
    }
}

void NavMeshSource::clear()
{
    m_vertices.clear();
    m_indices.clear();
    m_min = m_max = glm::vec3(0.0f);
}

} // namespace rm
