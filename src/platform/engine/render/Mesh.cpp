/*
 * Keeps a mesh's derived state in step with its vertices and indices. Edits end in touch(), which
 * moves the version; bounds() compares versions to know when its cached box is stale, and
 * releaseCpuCopy() relies on that cache once the vertices are gone.
 */
#include "platform/engine/render/Mesh.h"

namespace rm {

const Bounds& Mesh::bounds() const {
    // A released mesh has no vertices to measure, so it keeps the last box.
    if (m_boundsVersion != m_version && !m_released) {
        m_bounds = Bounds{};
        for (const Vertex& v : vertices) m_bounds.expand(v.position);
        m_boundsVersion = m_version;
    }
    return m_bounds;
}

void Mesh::append(const Mesh& other, const Mat4& m, const Rgba& tint) {
    const uint32_t base = uint32_t(vertices.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool white = tint == Rgba(1.0f);
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        Vertex out;
        out.position = Vec3(m * Vec4(v.position, 1.0f));
        Vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        out.normal = len > 1e-8f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
        out.color = white ? v.color : packColor(unpackColor(v.color) * tint);
        vertices.push_back(out);
    }
    indices.reserve(indices.size() + other.indices.size());
    // A mirroring transform flips the winding; turn it back so faces stay outward.
    const bool flip = glm::determinant(glm::mat3(m)) < 0.0f;
    // One or two indices left over after the last whole triangle are dropped.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[flip ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[flip ? i + 1 : i + 2]);
    }
    touch();
}

void Mesh::releaseCpuCopy() {
    if (m_released || m_kept) return;
    bounds();  // kept as they are now
    m_releasedTriangles = indices.size() / 3;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Vertex>().swap(vertices);
    std::vector<uint32_t>().swap(indices);
    m_released = true;
}

void Mesh::clear() {
    vertices.clear();
    indices.clear();
    touch();
}

} // namespace rm
