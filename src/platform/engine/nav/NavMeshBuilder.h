#pragma once
// The Recast build, as one function: geometry and settings in, a finished
// tiled nav mesh with its tile cache out.
//
// Tiled rather than solo so obstacles can be carved by rebuilding a few
// tiles. Each tile column is rasterised from the triangles that overlap it,
// filtered, eroded by the agent radius and split into height layers; the
// layers go into the tile cache (stored uncompressed: memory is cheap here and
// rebuilds stay fast), and every tile of the nav mesh is built from them.
// Pure: it touches nothing shared, so it runs on a worker thread as happily
// as on the main one.

#include "platform/engine/nav/NavMeshData.h"
#include "platform/engine/nav/NavMeshSource.h"
#include "platform/engine/nav/NavTypes.h"

#include <memory>

namespace rm {

struct NavBuildResult {
    NavStatus status;
    std::unique_ptr<NavMeshData> data; // set when status is ok
};

class NavMeshBuilder {
public:
    static NavBuildResult build(const NavMeshSource& source, const NavBuildSettings& settings);
    // Checks settings before a build; empty when they are usable.
    // Also refuses a source whose extent in cells or tile columns would not
    // fit the builder's integers or the tile id bits, before anything is
    // sized by it (a stray piece far out would otherwise ask for gigabytes).
    static NavStatus validate(const NavMeshSource& source, const NavBuildSettings& settings);
    static constexpr long long kMaxTileColumns = 1LL << 14;
    static constexpr long long kMaxCellsPerSide = 1LL << 20;
};

} // namespace rm
