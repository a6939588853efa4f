#pragma once
// A finished nav mesh: Detour's tiled mesh and the tile cache that keeps the
// compressed layers of every tile, so obstacles can be carved in and out by
// rebuilding only the tiles they touch.
//
// Built whole on the builder's thread, then handed to the world, which owns
// it from then on. Neither Detour object is shared between threads.

#include "platform/engine/nav/NavTypes.h"

#include <memory>

class dtNavMesh;
class dtTileCache;

namespace rm {

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* navMesh() const { return m_navMesh; }
    dtTileCache* tileCache() const { return m_tileCache; }
    const NavBuildSettings& settings() const { return m_settings; }
    glm::vec3 boundsMin() const { return m_min; }
    glm::vec3 boundsMax() const { return m_max; }
    int tilesX() const { return m_tilesX; }
    int tilesZ() const { return m_tilesZ; }
    int layerCount() const { return m_layers; }
    // Polygons over every built tile, for tests and the log.
    int polygonCount() const;

private:
    friend class NavMeshBuilder;
    dtNavMesh* m_navMesh = nullptr;
    dtTileCache* m_tileCache = nullptr;
    NavBuildSettings m_settings;
    glm::vec3 m_min{0.0f};
    glm::vec3 m_max{0.0f};
    int m_tilesX = 0;
    int m_tilesZ = 0;
    int m_layers = 0;
};

} // namespace rm
