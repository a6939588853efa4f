/*
 * Turns a triangle soup into a Detour nav mesh in two stages: Recast rasterises each tile column
 * into height layers, then a tile cache builds the mesh tiles from those layers. Validation runs
 * before anything is allocated, and its limits are what let the later int arithmetic and
 * byte-sized header fields hold their values. Between the stages the layers travel as raw blobs in
 * a plain list, freed by hand on failure until the tile cache accepts them. The Detour objects
 * belong to the NavMeshData from the moment they exist, so an early return releases them with it.
 */
#include "platform/engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rm {
namespace {

// Layers are kept as they are: a 48x48 layer is a few kilobytes, and skipping
// the codec keeps obstacle rebuilds cheap.
struct PassthroughCompressor final : dtTileCacheCompressor {
    // Detour sizes the layer's output buffer from this value. Returning the input size is exact
    // because compress copies byte for byte.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override
    {
        if (bufferSize > maxCompressedSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override
    {
        // The whole grid has to fit; nothing is copied on failure, so the caller never sees half a
        // layer.
        if (compressedSize > maxBufferSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every walkable polygon gets the one flag our query filters include;
// without it Detour's default filter would refuse the whole mesh.
struct WalkableFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override
    {
        // A polygon of any other area gets flag 0, and a Detour filter needs at least one included
        // bit in common, so such a polygon is never walked on.
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? 1 : 0;
    }
};

// Stateless and shared by every tile cache; never freed so that a tile cache
// living in a static can still reach them at exit.
PassthroughCompressor& compressor()
{
    // A function static is initialised once even when several threads call this first, which
    // matters because builds may run on workers.
    static auto* c = new PassthroughCompressor;
    return *c;
}
WalkableFlags& meshProcess()
{
    static auto* p = new WalkableFlags;
    return *p;
}
dtTileCacheAlloc& tileAlloc()
{
    // The stock allocator forwards to dtAlloc and dtFree and has no buffer of its own, so one
    // instance can serve several tile caches.
    static auto* a = new dtTileCacheAlloc;
    return *a;
}

// Copying this copies only the pointer, with no destructor behind it. Whoever holds the list must
// free each buffer with dtFree or hand it over, exactly once.
struct LayerBlob {
    unsigned char* data = nullptr;
    int size = 0;
};

// Owns the Recast scratch of one tile column.
struct TileScratch {
    // All three start null and the Recast free functions accept null, so a return at any step
    // releases just what had been allocated.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcHeightfieldLayerSet* lset = nullptr;
    ~TileScratch()
    {
        rcFreeHeightfieldLayerSet(lset);
        rcFreeCompactHeightfield(chf);
        rcFreeHeightField(solid);
    }
};

// Smallest power of two not below v: 5 steps through 1, 2, 4 to 8, while 0 and 1 both give 1.
unsigned int nextPow2(unsigned int v)
{
    unsigned int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Rounds down, so it is exact only for powers of two, which is what nextPow2 supplies: 8 gives 3.
// Zero gives 0.
unsigned int ilog2(unsigned int v)
{
    unsigned int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// The bounds stored here are those of the whole map, while width and height describe one bordered
// tile. buildTileLayers replaces the x and z bounds for each column.
rcConfig tileConfig(const NavBuildSettings& s, const float* bmin, const float* bmax)
{
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding leans towards the stricter agent: height and radius go up, climb goes down. With
    // 0.25 cells in height, a 1.8 agent needs 8 cells of headroom, and a 0.4 climb allows only 1
    // cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // A radius of 2 cells gives a border of 5, so a 48-cell tile is rasterised as a 58-cell
    // square. validate repeats this formula and must change with it.
    cfg.borderSize = cfg.walkableRadius + 3; // room for erosion at tile edges
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    return cfg;
}

// Rasterises one tile column into height layers; appends them to `out`.
bool buildTileLayers(rcContext& ctx, const rcConfig& cfg, int tx, int tz, const float* verts, int nverts,
                     const std::vector<int>& tris, const std::vector<unsigned char>& areas,
                     std::vector<LayerBlob>& out)
{
    // With 48 cells of 0.25 a tile is 12 units wide. A border of 5 cells adds 1.25 on each side,
    // so column 1 of a map starting at 0 covers 10.75 to 25.25, exactly 58 cells.
    const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
    rcConfig tcfg = cfg;
    tcfg.bmin[0] = cfg.bmin[0] + static_cast<float>(tx) * tcs - static_cast<float>(cfg.borderSize) * cfg.cs;
    tcfg.bmin[2] = cfg.bmin[2] + static_cast<float>(tz) * tcs - static_cast<float>(cfg.borderSize) * cfg.cs;
    tcfg.bmax[0] = cfg.bmin[0] + static_cast<float>(tx + 1) * tcs + static_cast<float>(cfg.borderSize) * cfg.cs;
    tcfg.bmax[2] = cfg.bmin[2] + static_cast<float>(tz + 1) * tcs + static_cast<float>(cfg.borderSize) * cfg.cs;

    TileScratch rc;
    rc.solid = rcAllocHeightfield();
    // On any false return, blobs appended for earlier columns or layers are still in out; the
    // caller frees them.
    if (!rc.solid || !rcCreateHeightfield(&ctx, *rc.solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch))
        return false;
    // There is one area byte per triangle, so the size of areas is also the triangle count.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), static_cast<int>(areas.size()),
                              *rc.solid, tcfg.walkableClimb))
        return false;
    // This filter can make spans walkable again, so it has to run before the ledge filter; the
    // other way round it could restore ledges just removed.
    rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *rc.solid);
    rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *rc.solid);
    rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *rc.solid);

    rc.chf = rcAllocCompactHeightfield();
    if (!rc.chf || !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *rc.solid, *rc.chf))
        return false;
    // Shrinking by the radius lets the rest of the pipeline treat the agent as a point. The outer
    // edge of the heightfield erodes like a wall too, but that loss falls within the border, which
    // the layer step crops away.
    if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *rc.chf))
        return false;
    rc.lset = rcAllocHeightfieldLayerSet();
    if (!rc.lset || !rcBuildHeightfieldLayers(&ctx, *rc.chf, tcfg.borderSize, tcfg.walkableHeight, *rc.lset))
        return false;

    // The tile cache keeps at most 255 layers per column in its header byte.
    const int layers = std::min(rc.lset->nlayers, 255);
    for (int i = 0; i < layers; ++i) {
        const rcHeightfieldLayer& layer = rc.lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        // The second tile axis, called y by Detour, is world z here. The same holds for miny and
        // maxy below.
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The cropped layer is tileSize cells wide, and validate keeps tile plus borders within
        // 255, so narrowing to a byte loses nothing.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        LayerBlob blob;
        // Header and grids are copied into a new buffer owned by the blob, so the layer set can be
        // freed when this function returns.
        const dtStatus st = dtBuildTileCacheLayer(&compressor(), &header, layer.heights, layer.areas, layer.cons,
                                                  &blob.data, &blob.size);
        if (dtStatusFailed(st))
            return false;
        out.push_back(blob);
    }
    return true;
}

// Emptying the list afterwards leaves no stale pointer to free twice.
void freeBlobs(std::vector<LayerBlob>& blobs)
{
    for (LayerBlob& b : blobs)
        dtFree(b.data);
    blobs.clear();
}

} // namespace

NavStatus NavMeshBuilder::validate(const NavMeshSource& source, const NavBuildSettings& s)
{
    if (source.empty())
        return NavStatus::fail(NavError::InvalidInput);
    // Each test is written so that NaN fails it. Requiring three cells of agent height keeps
    // walkableHeight at 3 or more, the least Recast's filters accept.
    const bool sane = s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentRadius >= 0.0f &&
                      s.agentHeight >= 3.0f * s.cellHeight && s.agentMaxClimb >= 0.0f && s.agentMaxSlope > 0.0f &&
                      s.agentMaxSlope < 90.0f && s.tileSize >= 8 && s.tileSize <= 255 && s.maxAgents > 0 &&
                      s.maxObstacles > 0 && s.edgeMaxError >= 0.0f;
    // Tile layers address cells in a byte, border included.
    const int border = static_cast<int>(std::ceil(s.agentRadius / std::max(s.cellSize, 1e-6f))) + 3;
    // The border is computed before sane is consulted, hence the lower limit on its divisor. With
    // radius 0.5 and cell size 0.25 the border is 5, so a tile size of 245 passes at 255 and 246
    // is refused.
    if (!sane || s.tileSize + 2 * border > 255)
        return NavStatus::fail(NavError::InvalidInput);
    // Sizes in 64 bits and doubles first: Recast works them out in int.
    const auto lo = source.boundsMin(), hi = source.boundsMax();
    for (float v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z})
        if (!std::isfinite(v))
            return NavStatus::fail(NavError::InvalidInput);
    const double cellsX = std::ceil((double(hi.x) - double(lo.x)) / double(s.cellSize));
    const double cellsZ = std::ceil((double(hi.z) - double(lo.z)) / double(s.cellSize));
    // Negating the comparison refuses NaN as well as an oversized extent, and the casts below then
    // stay in range.
    if (!(cellsX <= double(kMaxCellsPerSide)) || !(cellsZ <= double(kMaxCellsPerSide)))
        return NavStatus::fail(NavError::InvalidInput);
    // Division rounded up: 100 cells in 48-cell tiles need 147 / 48 = 3 columns. A source with no
    // extent along an axis still gets one.
    const long long tilesX = std::max(1LL, (static_cast<long long>(cellsX) + s.tileSize - 1) / s.tileSize);
    const long long tilesZ = std::max(1LL, (static_cast<long long>(cellsZ) + s.tileSize - 1) / s.tileSize);
    // Each side can reach 2^20 / 8 = 2^17 columns here, so the product may need 35 bits and is
    // taken in 64.
    if (tilesX * tilesZ > kMaxTileColumns)
        return NavStatus::fail(NavError::InvalidInput);
    if (source.vertexCount() < 0 || source.triangleCount() < 0 ||
        static_cast<long long>(source.triangleCount()) * 3 > static_cast<long long>(source.indices().size()))
        return NavStatus::fail(NavError::InvalidInput);
    return NavStatus::success();
}

NavBuildResult NavMeshBuilder::build(const NavMeshSource& source, const NavBuildSettings& s)
{
    NavBuildResult result;
    result.status = validate(source, s);
    if (!result.status)
        return result;

    float bmin[3] = {source.boundsMin().x, source.boundsMin().y, source.boundsMin().z};
    // The extra agent height leaves standing room above the highest surface. This raised top is
    // also what NavMeshData reports as boundsMax.
    float bmax[3] = {source.boundsMax().x, source.boundsMax().y + s.agentHeight, source.boundsMax().z};
    const rcConfig cfg = tileConfig(s, bmin, bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    const int tw = std::max(1, (gw + s.tileSize - 1) / s.tileSize);
    const int th = std::max(1, (gh + s.tileSize - 1) / s.tileSize);

    rcContext ctx(false);
    const float* verts = source.vertices().data();
    const int nverts = source.vertexCount();
    const std::vector<int>& tris = source.indices();
    const int ntris = source.triangleCount();

    // Walkable marks once for the whole soup, then each triangle goes to the
    // tile columns its footprint (plus the border) overlaps.
    std::vector<unsigned char> triAreas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    // Only triangles facing up and gentle enough are marked. Steep or downward ones keep the null
    // area but are still rasterised, so walls and ceilings block.
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, verts, nverts, tris.data(), ntris, triAreas.data());

    const float tcs = static_cast<float>(s.tileSize) * s.cellSize;
    const float pad = static_cast<float>(cfg.borderSize) * s.cellSize;
    // Stored row by row along z: with tw = 3, column x = 2, z = 1 is bin 5.
    std::vector<std::vector<int>> bins(static_cast<std::size_t>(tw * th));
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[tris[static_cast<std::size_t>(t * 3 + k)] * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // With 12-unit tiles, a 1.25 pad and an origin of 0, a triangle from x 11 to 11.5 pads to
        // 9.75 and 12.75, landing in columns 0 and 1. Clamping catches pads that reach past the
        // map's edge.
        const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - pad - bmin[0]) / tcs)), 0, tw - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((hi[0] + pad - bmin[0]) / tcs)), 0, tw - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((lo[1] - pad - bmin[2]) / tcs)), 0, th - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((hi[1] + pad - bmin[2]) / tcs)), 0, th - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                bins[static_cast<std::size_t>(z * tw + x)].push_back(t);
    }

    std::vector<LayerBlob> blobs;
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int z = 0; z < th; ++z) {
        for (int x = 0; x < tw; ++x) {
            const std::vector<int>& bin = bins[static_cast<std::size_t>(z * tw + x)];
            if (bin.empty())
                continue;
            tileTris.clear();
            tileAreas.clear();
            for (int t : bin) {
                // Indices still refer to the full vertex array, so vertices need no remapping. The
                // area goes in alongside to keep both lists in step.
                tileTris.insert(tileTris.end(), tris.begin() + t * 3, tris.begin() + t * 3 + 3);
                tileAreas.push_back(triAreas[static_cast<std::size_t>(t)]);
            }
            if (!buildTileLayers(ctx, cfg, x, z, verts, nverts, tileTris, tileAreas, blobs)) {
                freeBlobs(blobs);
                result.status = NavStatus::fail(NavError::BuildFailed);
                return result;
            }
        }
    }
    if (blobs.empty()) {
        // Nothing flat enough to stand on.
        result.status = NavStatus::fail(NavError::BuildFailed);
        return result;
    }

    // Each layer becomes one nav mesh tile; size the tile id bits to fit them
    // and give the rest of Detour's 22 bits to polygons.
    const unsigned int tileSlots = nextPow2(static_cast<unsigned int>(blobs.size()));
    const unsigned int tileBits = ilog2(tileSlots);
    // validate limits columns, but stacked layers multiply them: 10000 columns of two layers need
    // 32768 slots, 15 bits, and are refused here. At the limit of 14, 8 bits remain for 256
    // polygons per tile.
    if (tileBits > 14) {
        freeBlobs(blobs);
        result.status = NavStatus::fail(NavError::InvalidInput); // map too big for this cell size
        return result;
    }
    const unsigned int polyBits = 22 - tileBits;

    // Created before either Detour object so that every return below frees them. It moves into the
    // result only at the very end, so a failed build carries no data.
    auto data = std::make_unique<NavMeshData>();
    data->m_settings = s;
    data->m_min = glm::vec3(bmin[0], bmin[1], bmin[2]);
    data->m_max = glm::vec3(bmax[0], bmax[1], bmax[2]);
    data->m_tilesX = tw;
    data->m_tilesZ = th;
    data->m_layers = static_cast<int>(blobs.size());

    dtTileCacheParams tcp{};
    rcVcopy(tcp.orig, bmin);
    tcp.cs = s.cellSize;
    tcp.ch = s.cellHeight;
    tcp.width = s.tileSize;
    tcp.height = s.tileSize;
    // These agent sizes are in world units, unlike the cell counts in rcConfig.
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = s.edgeMaxError;
    tcp.maxTiles = static_cast<int>(tileSlots);
    tcp.maxObstacles = s.maxObstacles;

    data->m_tileCache = dtAllocTileCache();
    if (!data->m_tileCache) {
        freeBlobs(blobs);
        result.status = NavStatus::fail(NavError::BuildFailed, DT_FAILURE | DT_OUT_OF_MEMORY);
        return result;
    }
    dtStatus st = data->m_tileCache->init(&tcp, &tileAlloc(), &compressor(), &meshProcess());
    if (dtStatusFailed(st)) {
        freeBlobs(blobs);
        result.status = NavStatus::fail(NavError::BuildFailed, st);
        return result;
    }

    dtNavMeshParams np{};
    // Origin and tile size must match the tile cache's, since a layer's tx and ty address the same
    // square in both. The cache takes the size in cells, the mesh in world units.
    rcVcopy(np.orig, bmin);
    np.tileWidth = tcs;
    np.tileHeight = tcs;
    np.maxTiles = static_cast<int>(tileSlots);
    np.maxPolys = 1 << polyBits;
    data->m_navMesh = dtAllocNavMesh();
    if (!data->m_navMesh) {
        freeBlobs(blobs);
        result.status = NavStatus::fail(NavError::BuildFailed, DT_FAILURE | DT_OUT_OF_MEMORY);
        return result;
    }
    st = data->m_navMesh->init(&np);
    if (dtStatusFailed(st)) {
        freeBlobs(blobs);
        result.status = NavStatus::fail(NavError::BuildFailed, st);
        return result;
    }

    // From here the tile cache owns each blob it accepts.
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        // With this flag the cache frees the buffer itself. If blob i is refused, those before it
        // already belong to the cache, so only i onwards are freed here.
        st = data->m_tileCache->addTile(blobs[i].data, blobs[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
        if (dtStatusFailed(st)) {
            for (std::size_t j = i; j < blobs.size(); ++j)
                dtFree(blobs[j].data);
            result.status = NavStatus::fail(NavError::BuildFailed, st);
            return result;
        }
    }
    for (int z = 0; z < th; ++z) {
        for (int x = 0; x < tw; ++x) {
            // Columns without layers succeed and add nothing. No blobs are freed on failure,
            // because the cache owns them all by now.
            st = data->m_tileCache->buildNavMeshTilesAt(x, z, data->m_navMesh);
            if (dtStatusFailed(st)) {
                result.status = NavStatus::fail(NavError::BuildFailed, st);
                return result;
            }
        }
    }
    result.data = std::move(data);
    return result;
}

} // namespace rm
