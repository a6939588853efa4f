#pragma once
// Questions about one nav mesh: the nearest point on it, whether a point
// lies on it, and the path between two points. The nav world owns one and
// sets it up with each mesh it installs; the crowd asks it where agents
// may stand. Without a mesh every answer is NotReady.

#include "platform/engine/nav/NavTypes.h"

#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace rm {

struct NavPointResult {
    NavStatus status;
    glm::vec3 point{0.0f};
};

struct NavPathResult {
    NavStatus status;
    std::vector<glm::vec3> corners; // start, turning points, end
    bool partial = false;           // ends at the nearest reachable point
    float length() const;
};

class NavQuery {
public:
    static constexpr int kMaxPathPolys = 256;
    static constexpr glm::vec3 defaultSearchExtents{4.0f, 8.0f, 4.0f};

    NavQuery() = default;
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    // False when out of memory (nothing is kept then).
    bool init(const dtNavMesh* mesh);
    void reset();
    dtNavMeshQuery* detour() const { return m_query; }

    NavPointResult nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents = defaultSearchExtents) const;
    NavPathResult findPath(const glm::vec3& from, const glm::vec3& to) const;
    // True when the mesh passes within `tolerance` (horizontally) of p.
    bool isOnMesh(const glm::vec3& p, float tolerance = 0.05f) const;

private:
    dtNavMeshQuery* m_query = nullptr;
};

} // namespace rm
