// Nav costs, each beside the bare Recast/Detour calls it wraps:
//   crowd tick per agent at 50 and 500 agents (NavWorld::step vs dtCrowd::update,
//     plus the whole NavSystem with components writing transforms),
//   nav mesh build of a 200 m x 200 m map with boxes (NavMeshBuilder vs the
//     same tile-cache pipeline called directly).
// Divide ours by bare for the overhead of our layer.
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/nav/NavWorld.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace rm;

// Seconds of game time per tick. The three crowd benchmarks use this one value, so a tick covers
// the same walking time in each of them.
constexpr float kDt = 0.02f;
constexpr int kCrowdTicks = 1500; // 30 s of walking, same for every variant
// Ticks between turnarounds, 5 s at 0.02 s a tick. At the bare crowd's top speed of 3.5 m/s an
// agent covers at most 17.5 m in that time, while the nearest start and goal in the 500-agent grid
// lie 29.4 m apart, so agents are turned back before they can arrive and stand still.
constexpr int kRetargetEvery = 250;

// A small fixed generator so every variant sees the same map.
struct Lcg {
    // The whole generator state. Unsigned arithmetic wraps at 32 bits, which is the modulus this
    // generator relies on.
    std::uint32_t s;
    // Dropping the low 8 bits leaves a 24-bit number, which a float holds exactly. Dividing by
    // 2^24 gives a value from 0 up to, but not including, 1.
    float next() { s = s * 1664525u + 1013904223u; return static_cast<float>(s >> 8) / 16777216.0f; }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Makes a square ground slab with boxes standing on it, centred on the origin. The result depends
// on size and boxes alone, because the generator starts from a fixed seed on each call.
NavMeshSource townMap(float size, int boxes)
{
    NavMeshSource src;
    const float h = 0.5f * size;
    // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0, the height that
    // spot() returns.
    src.addBox({0.0f, -0.5f, 0.0f}, {h, 0.5f, h});
    Lcg rng{7};
    for (int i = 0; i < boxes; ++i) {
        // Braced initialisers are evaluated left to right, so the draws happen in a fixed order.
        // Reordering them, or adding a draw in between, changes every later box and makes new
        // timings incomparable with old ones.
        const glm::vec3 half{rng.range(0.5f, 4.0f), rng.range(0.5f, 3.0f), rng.range(0.5f, 4.0f)};
        // Using half.y as the centre height puts the underside of the box at y = 0. Centres stay 5
        // m inside the edge of the slab.
        const glm::vec3 c{rng.range(-h + 5.0f, h - 5.0f), half.y, rng.range(-h + 5.0f, h - 5.0f)};
        // Half a turn is enough, since a box turned by 180 degrees covers the same ground.
        const float yaw = rng.range(0.0f, 3.14159f);
        src.addBox(c, half, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    }
    return src;
}

// Start and goal of agent i: a grid on the west side walking to the east
// side and back, so the crowd is always moving and crossing.
glm::vec3 spot(int i, int n, bool east, float half)
{
    // Side of a roughly square grid, rounded down: 50 agents give 7 columns and 8 rows, 500 give
    // 22 columns and 23 rows. The minimum of 1 keeps the divisions below valid when n is 0.
    const int cols = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(n))));
    // Columns start 8 m inside the edge and grow towards the middle, 1.3 m apart. With half = 50,
    // column 2 stands at x = -39.4 in the west and at 39.4 in the east, so an agent's goal mirrors
    // its start at the same z.
    const float x = (east ? 1.0f : -1.0f) * (half - 8.0f) + static_cast<float>(i % cols) * 1.3f * (east ? -1.0f : 1.0f);
    const float z = -0.5f * static_cast<float>(cols) * 1.3f + static_cast<float>(i / cols) * 1.3f;
    return {x, 0.0f, z};
}

constexpr float kCrowdMap = 100.0f;
constexpr int kCrowdBoxes = 60;

// The map is made on first use and then shared by reference, so the crowd variants get identical
// geometry.
const NavMeshSource& crowdMap()
{
    static const NavMeshSource src = townMap(kCrowdMap, kCrowdBoxes);
    return src;
}

NavBuildSettings crowdSettings(int agents)
{
    NavBuildSettings s;
    // Eight slots more than the benchmark adds. The bare crowd is sized with the same n + 8.
    s.maxAgents = agents + 8;
    return s;
}

// Adds n agents to a NavWorld, then times its step. Building the mesh and adding the agents come
// before the loop and are not measured.
void BM_CrowdTick_Ours(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    NavWorld world;
    if (!world.build(crowdMap(), crowdSettings(n))) {
        state.SkipWithError("build failed");
        return;
    }
    std::vector<NavAgentId> agents;
    for (int i = 0; i < n; ++i) {
        agents.push_back(world.addAgent(spot(i, n, false, 0.5f * kCrowdMap)));
        world.setDestination(agents.back(), spot(i, n, true, 0.5f * kCrowdMap));
    }
    int tick = 0;
    for (auto _ : state) {
        // tick is raised before the test, so the first turnaround comes at tick 250. There 250 /
        // 250 = 1 is odd and sends the agents back west; at tick 500 the quotient is 2 and they
        // head east again. The other variants use the same test, so they turn on the same ticks.
        if (++tick % kRetargetEvery == 0)
            for (int i = 0; i < n; ++i)
                world.setDestination(agents[static_cast<std::size_t>(i)], spot(i, n, (tick / kRetargetEvery) % 2 == 0, 0.5f * kCrowdMap));
        world.step(kDt);
    }
    // The rate flag gives agents handled per second over the whole run, and the invert flag turns
    // that into seconds per agent and tick. With 50 agents and 1 ms a tick, the rate is 50,000 per
    // second and the counter reads 20 microseconds.
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(n),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CrowdTick_Bare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Same mesh, built by our builder; what is timed is dtCrowd alone.
    NavBuildResult built = NavMeshBuilder::build(crowdMap(), crowdSettings(n));
    if (!built.status) {
        state.SkipWithError("build failed");
        return;
    }
    // The mesh still belongs to built.data. The query and the crowd below merely point at it, so
    // built has to stay in scope until both have been freed.
    dtNavMesh* mesh = built.data->navMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The second argument is the size of the node pool that limits how far a path search can
    // spread.
    query->init(mesh, 2048);
    dtCrowd* crowd = dtAllocCrowd();
    // The radius of 1.0 is the largest an agent may have in this crowd. The agents below use 0.5.
    crowd->init(n + 8, 1.0f, mesh);
    // Half-sizes of the box searched for a polygon: 4 m to each side, 8 m up and down. A grid spot
    // that falls inside a town box can thus still be moved to walkable ground nearby.
    const float ext[3] = {4.0f, 8.0f, 4.0f};
    dtQueryFilter filter;
    // dtCrowd wants a goal as a polygon and a point on it, not as a free position. This finds both
    // for p and then requests the move, so the search is also part of the timed loop on the ticks
    // that turn the agents round.
    auto target = [&](int idx, const glm::vec3& p) {
        const float pos[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(pos, ext, &filter, &ref, nearest);
        crowd->requestMoveTarget(idx, ref, nearest);
    };
    std::vector<int> idx;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = spot(i, n, false, 0.5f * kCrowdMap);
        const float pos[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(pos, ext, &filter, &ref, nearest);
        // Zeroing first matters because not every field is set below. The query filter index, for
        // one, stays 0 and so picks the crowd's first filter.
        dtCrowdAgentParams ap{};
        ap.radius = 0.5f;
        ap.height = 2.0f;
        ap.maxAcceleration = 8.0f;
        ap.maxSpeed = 3.5f;
        // Both ranges scale with the radius: 0.5 * 12 gives 6 m for looking at neighbours and
        // walls, and 0.5 * 30 gives 15 m for shortening the path.
        ap.collisionQueryRange = ap.radius * 12.0f;
        ap.pathOptimizationRange = ap.radius * 30.0f;
        ap.separationWeight = 2.0f;
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // An index into the crowd's table of avoidance settings, whose entries are left here as
        // init() filled them.
        ap.obstacleAvoidanceType = 3;
        // The agent is placed at the point found on the mesh rather than at the raw grid spot. The
        // returned index is what later move requests need.
        idx.push_back(crowd->addAgent(nearest, &ap));
        target(idx.back(), spot(i, n, true, 0.5f * kCrowdMap));
    }
    int tick = 0;
    for (auto _ : state) {
        if (++tick % kRetargetEvery == 0)
            for (int i = 0; i < n; ++i)
                target(idx[static_cast<std::size_t>(i)], spot(i, n, (tick / kRetargetEvery) % 2 == 0, 0.5f * kCrowdMap));
        crowd->update(kDt, nullptr);
    }
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(n),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The crowd and the query go before built is destroyed at the end of the function, since both
    // refer to its mesh.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
}

// The whole component path: frame loop, NavSystem, NavMeshAgent writing
// transforms and facing. One fixed step per frame.
void BM_CrowdTick_Components(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The engine's step is set to kDt, so one t.step() stands against one tick of the other two
    // variants.
    TestEngine t(12345, kDt);
    NavSystem nav(t.engine());
    t.loadScene("bench", [](SceneBuild&) {});
    if (!nav.build(crowdMap(), crowdSettings(n))) {
        state.SkipWithError("build failed");
        return;
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject* o = t->createObject("Enemy");
        // The object is moved to its grid spot before the agent component is added, so the
        // component does not begin life at the origin.
        o->transform().setPosition(spot(i, n, false, 0.5f * kCrowdMap));
        agents.push_back(o->addComponent<NavMeshAgent>());
        agents.back()->setDestination(spot(i, n, true, 0.5f * kCrowdMap));
    }
    int tick = 0;
    for (auto _ : state) {
        if (++tick % kRetargetEvery == 0)
            for (int i = 0; i < n; ++i)
                agents[static_cast<std::size_t>(i)]->setDestination(spot(i, n, (tick / kRetargetEvery) % 2 == 0, 0.5f * kCrowdMap));
        t.step();
    }
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(n),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- Build -----------------------------------------------------------------

constexpr float kBuildMap = 200.0f;
constexpr int kBuildBoxes = 240; // the density of 60 boxes on 100 m x 100 m

// Made once and kept until the process ends. The bare build relies on this, as it holds raw
// pointers into the arrays of this source.
const NavMeshSource& buildMap()
{
    static const NavMeshSource src = townMap(kBuildMap, kBuildBoxes);
    return src;
}

void BM_Build_Ours(benchmark::State& state)
{
    // Default settings, as in the bare build. The two must stay equal, or the ratio would compare
    // different meshes.
    const NavBuildSettings s;
    for (auto _ : state) {
        // The result dies at the end of the iteration, so freeing the mesh is part of the time.
        // The bare build likewise frees inside its loop.
        NavBuildResult r = NavMeshBuilder::build(buildMap(), s);
        if (!r.status)
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(r.data.get());
    }
}

// As a scene load sees it: a worker build, then the world takes it on.
void BM_Build_OursAsyncInstalled(benchmark::State& state)
{
    // Each iteration starts from a fresh world, so no build finds a mesh left by the one before.
    // Making and destroying the world are counted too.
    for (auto _ : state) {
        NavWorld world;
        world.buildAsync(buildMap());
        if (!world.waitForBuild())
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(world.mesh());
    }
}

// Stores tile layers as they are. The tile cache demands a compressor, and a plain copy keeps the
// cost of a real one out of the figure.
struct PlainCompressor : dtTileCacheCompressor {
    // Output is exactly as long as input, so n bytes are enough. Detour sizes the buffer passed to
    // compress() from this answer, which is why the capacity argument there can go unused.
    int maxCompressedSize(const int n) override { return n; }
    dtStatus compress(const unsigned char* b, const int n, unsigned char* c, const int, int* cn) override
    {
        std::memcpy(c, b, static_cast<std::size_t>(n));
        *cn = n;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* c, const int cn, unsigned char* b, const int, int* n) override
    {
        std::memcpy(b, c, static_cast<std::size_t>(cn));
        *n = cn;
        return DT_SUCCESS;
    }
};

// Detour calls this for a tile just before making its mesh data. Polygons get flag 1 when walkable
// and 0 otherwise, and a default query filter passes over polygons without a flag.
struct PlainFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* p, unsigned char* areas, unsigned short* flags) override
    {
        for (int i = 0; i < p->polyCount; ++i)
            flags[i] = areas[i] == DT_TILECACHE_WALKABLE_AREA ? 1 : 0;
    }
};

// The tile-cache pipeline written straight against Recast and Detour, on
// the same raw arrays and settings, binning triangles per tile the same way.
void BM_Build_Bare(benchmark::State& state)
{
    // Fetching the arrays before the loop also makes sure the map exists by then, so generating it
    // is not timed.
    const float* verts = buildMap().vertices().data();
    const int nverts = buildMap().vertexCount();
    const int* tris = buildMap().indices().data();
    const int ntris = buildMap().triangleCount();
    const NavBuildSettings s;
    PlainCompressor comp;
    PlainFlags proc;
    dtTileCacheAlloc alloc;

    for (auto _ : state) {
        float bmin[3], bmax[3];
        rcCalcBounds(verts, nverts, bmin, bmax);
        // Raises the top of the volume so that an agent standing on the highest surface still fits
        // inside it.
        bmax[1] += s.agentHeight;
        rcConfig cfg{};
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentMaxSlope;
        // Height and radius round up and climb rounds down, so rounding to cells does not let an
        // agent through a gap too small or up a step too high. On 0.3 m cells, a height of 2.0 m
        // becomes 7 cells and a climb of 0.5 m becomes 1.
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
        cfg.tileSize = s.tileSize;
        // Each tile is voxelised with a margin of its neighbours' ground. Erosion by the agent
        // radius then eats into this margin instead of opening a false gap along the tile seam.
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        int gw = 0, gh = 0;
        rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
        // Division rounded up, so a partly filled last tile counts: 700 cells in tiles of 48 give
        // 15 tiles.
        const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
        const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;
        rcContext ctx(false);
        // Zero means not walkable in Recast. The next call marks the triangles that are flat
        // enough, once for the whole map, and the tiles copy their marks from here.
        std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
        const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
        std::vector<std::vector<int>> bins(static_cast<std::size_t>(tw * th));
        for (int t = 0; t < ntris; ++t) {
            float lo0 = 1e30f, hi0 = -1e30f, lo2 = 1e30f, hi2 = -1e30f;
            for (int k = 0; k < 3; ++k) {
                const float* v = &verts[tris[t * 3 + k] * 3];
                lo0 = std::min(lo0, v[0]);
                hi0 = std::max(hi0, v[0]);
                lo2 = std::min(lo2, v[2]);
                hi2 = std::max(hi2, v[2]);
            }
            // Widening by the margin puts a triangle into each tile whose bordered area it may
            // touch. With 10 m tiles and a 1 m margin, one spanning 10.5 to 12 goes into tile 1
            // and also into tile 0, as 9.5 / 10 rounds down to 0. Clamping keeps the edge of the
            // map from indexing outside bins.
            const int x0 = std::clamp(static_cast<int>(std::floor((lo0 - pad - bmin[0]) / tcs)), 0, tw - 1);
            const int x1 = std::clamp(static_cast<int>(std::floor((hi0 + pad - bmin[0]) / tcs)), 0, tw - 1);
            const int z0 = std::clamp(static_cast<int>(std::floor((lo2 - pad - bmin[2]) / tcs)), 0, th - 1);
            const int z1 = std::clamp(static_cast<int>(std::floor((hi2 + pad - bmin[2]) / tcs)), 0, th - 1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    bins[static_cast<std::size_t>(z * tw + x)].push_back(t);
        }

        std::vector<std::pair<unsigned char*, int>> blobs;
        std::vector<int> ttris;
        std::vector<unsigned char> tareas;
        for (int z = 0; z < th; ++z) {
            for (int x = 0; x < tw; ++x) {
                const auto& bin = bins[static_cast<std::size_t>(z * tw + x)];
                if (bin.empty())
                    continue;
                // Clearing keeps the storage, so later tiles rarely need to allocate. The two
                // lists run in parallel, with three indices in ttris for one entry in tareas.
                ttris.clear();
                tareas.clear();
                for (int t : bin) {
                    ttris.insert(ttris.end(), tris + t * 3, tris + t * 3 + 3);
                    tareas.push_back(areas[static_cast<std::size_t>(t)]);
                }
                // The tile's square plus the margin on all four sides. Its extent must match
                // cfg.width and cfg.height cells, or the raster would not line up with the
                // neighbouring tiles.
                float tbmin[3] = {bmin[0] + static_cast<float>(x) * tcs - pad, bmin[1], bmin[2] + static_cast<float>(z) * tcs - pad};
                float tbmax[3] = {bmin[0] + static_cast<float>(x + 1) * tcs + pad, bmax[1], bmin[2] + static_cast<float>(z + 1) * tcs + pad};
                rcHeightfield* hf = rcAllocHeightfield();
                rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, tbmin, tbmax, cfg.cs, cfg.ch);
                rcRasterizeTriangles(&ctx, verts, nverts, ttris.data(), tareas.data(), static_cast<int>(tareas.size()), *hf, cfg.walkableClimb);
                // The order of the filters matters. Low obstacles that can be stepped onto are
                // made walkable first, so the later filters for ledges and low ceilings still
                // judge those spans.
                rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
                rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
                rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
                rcCompactHeightfield* chf = rcAllocCompactHeightfield();
                rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
                rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
                rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
                // Splits floors that lie above one another into separate flat layers, since a tile
                // cache entry can hold one height per cell. The margin is cut off again here.
                rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset);
                for (int i = 0; i < lset->nlayers; ++i) {
                    const rcHeightfieldLayer& l = lset->layers[i];
                    dtTileCacheLayerHeader hd{};
                    // Detour refuses a tile whose magic or version differs. The tile's grid
                    // position follows, where Detour's ty counts along world z.
                    hd.magic = DT_TILECACHE_MAGIC;
                    hd.version = DT_TILECACHE_VERSION;
                    hd.tx = x;
                    hd.ty = z;
                    hd.tlayer = i;
                    dtVcopy(hd.bmin, l.bmin);
                    dtVcopy(hd.bmax, l.bmax);
                    // The header keeps these sizes in single bytes, so a tile side has to stay
                    // within 255 cells.
                    hd.width = static_cast<unsigned char>(l.width);
                    hd.height = static_cast<unsigned char>(l.height);
                    hd.minx = static_cast<unsigned char>(l.minx);
                    hd.maxx = static_cast<unsigned char>(l.maxx);
                    hd.miny = static_cast<unsigned char>(l.miny);
                    hd.maxy = static_cast<unsigned char>(l.maxy);
                    hd.hmin = static_cast<unsigned short>(l.hmin);
                    hd.hmax = static_cast<unsigned short>(l.hmax);
                    unsigned char* data = nullptr;
                    int size = 0;
                    // Packs header and grids into one newly allocated block. The block copies what
                    // it needs from the layer set, which may therefore be freed straight after.
                    dtBuildTileCacheLayer(&comp, &hd, l.heights, l.areas, l.cons, &data, &size);
                    blobs.emplace_back(data, size);
                }
                rcFreeHeightfieldLayerSet(lset);
                rcFreeCompactHeightfield(chf);
                rcFreeHeightField(hf);
            }
        }

        // Rounds the number of layers up to a power of two and takes its logarithm: 300 blobs give
        // 512 slots and 9 bits. With no blobs it stays at one slot and 0 bits.
        unsigned int slots = 1;
        while (slots < blobs.size())
            slots <<= 1;
        unsigned int bits = 0;
        for (unsigned int v = slots; v > 1; v >>= 1)
            ++bits;
        dtTileCacheParams tcp{};
        dtVcopy(tcp.orig, bmin);
        tcp.cs = cfg.cs;
        tcp.ch = cfg.ch;
        tcp.width = cfg.tileSize;
        tcp.height = cfg.tileSize;
        // These agent sizes are in world units, unlike the cell counts in cfg.
        tcp.walkableHeight = s.agentHeight;
        tcp.walkableRadius = s.agentRadius;
        tcp.walkableClimb = s.agentMaxClimb;
        tcp.maxSimplificationError = s.edgeMaxError;
        tcp.maxTiles = static_cast<int>(slots);
        tcp.maxObstacles = s.maxObstacles;
        dtTileCache* tc = dtAllocTileCache();
        tc->init(&tcp, &alloc, &comp, &proc);
        dtNavMeshParams np{};
        dtVcopy(np.orig, bmin);
        np.tileWidth = tcs;
        np.tileHeight = tcs;
        np.maxTiles = static_cast<int>(slots);
        // A 32-bit polygon reference is shared by tile, polygon and a reuse counter. Giving tile
        // and polygon 22 bits together leaves the 10 that Detour asks for the counter. With 9 tile
        // bits, 13 remain, so a tile may hold 8192 polygons.
        np.maxPolys = 1 << (22 - bits);
        dtNavMesh* nm = dtAllocNavMesh();
        nm->init(&np);
        // The flag hands each block over to the cache, which frees it in dtFreeTileCache. The
        // blobs list must not free them as well.
        for (auto& b : blobs)
            tc->addTile(b.first, b.second, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
        // Turns the stored layers of each grid cell into mesh tiles. A cell whose bin was empty
        // has no layers and adds nothing.
        for (int z = 0; z < th; ++z)
            for (int x = 0; x < tw; ++x)
                tc->buildNavMeshTilesAt(x, z, nm);
        benchmark::DoNotOptimize(nm);
        dtFreeTileCache(tc);
        dtFreeNavMesh(nm);
    }
}

} // namespace

// The iteration count is fixed because the cost of a tick changes as the crowd moves and meets.
// Left to choose, the library would run more ticks for the faster variant and average over a
// different stretch of the walk.
BENCHMARK(BM_CrowdTick_Bare)->Arg(50)->Arg(500)->Iterations(kCrowdTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdTick_Ours)->Arg(50)->Arg(500)->Iterations(kCrowdTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdTick_Components)->Arg(50)->Arg(500)->Iterations(kCrowdTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build_Bare)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Build_Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Build_OursAsyncInstalled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
