#pragma once
// The input geometry of a nav mesh build: a soup of triangles in world space.
//
// The scene builder feeds it the static colliders (boxes for buildings and
// props, triangle lists for the ground) so the nav layer never needs the
// physics layer. Triangles face the walkable side counter-clockwise (outward
// normals, as for rendering); Recast keeps the ones flat enough to walk.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <vector>

namespace rm {

class NavMeshSource {
public:
    void addBox(const glm::vec3& center, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // indices are triples into vertices; triples naming a missing vertex are dropped.
    void addTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices);
    void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void clear();

    bool empty() const { return m_indices.empty(); }
    int vertexCount() const { return static_cast<int>(m_vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(m_indices.size() / 3); }
    // Flat x,y,z floats and index triples, the layout Recast takes.
    const std::vector<float>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }
    glm::vec3 boundsMin() const { return m_min; }
    glm::vec3 boundsMax() const { return m_max; }

private:
    int pushVertex(const glm::vec3& v);

    std::vector<float> m_vertices;
    std::vector<int> m_indices;
    glm::vec3 m_min{0.0f};
    glm::vec3 m_max{0.0f};
};

} // namespace rm
