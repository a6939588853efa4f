#include "platform/engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourTileCache.h>

namespace rm {

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData()
{
    // The tile cache rebuilds into the nav mesh, so it goes first.
    dtFreeTileCache(m_tileCache);
    dtFreeNavMesh(m_navMesh);
}

int NavMeshData::polygonCount() const
{
    if (!m_navMesh)
        return 0;
    const dtNavMesh* mesh = m_navMesh;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header)
            count += tile->header->polyCount;
    }
    return count;
}

} // namespace rm
