/*
 * Keeps one nav mesh together with the query and crowd that run on it, and the obstacles that
 * shape it. A build result enters through adopt, which tears down the old crowd, installs the
 * mesh, applies the stored obstacles and then places the agents. Obstacles live in reusable slots
 * that outlast any mesh; each is either carved into the tile cache or stands in the crowd as a
 * pinned disc. Carving only marks the tiles dirty, and flushTileCache does the rebuild, normally
 * at the start of step. Agent calls and queries pass straight through to m_crowd and m_query.
 */
#include "platform/engine/nav/NavWorld.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/nav/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rm {
namespace {

// Tile rebuilds per step at most; each obstacle touches a handful.
constexpr int kMaxTileUpdates = 512;

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace

// used, generation and desc belong to the obstacle and survive a mesh change; the other fields
// describe its place in the current mesh and crowd and are reset with them.
struct NavWorld::ObstacleSlot {
    // Starts at 1 because generation 0 marks the null handle.
    std::uint32_t generation = 1;
    bool used = false;
    NavObstacleDesc desc;
    // Zero while nothing is carved: disabled, non-carving, refused by the tile cache, or no mesh.
    dtObstacleRef carved = 0;
    int crowdIndex = -1; // the pinned disc of a non-carving obstacle
    // The polygon and position that step puts the disc back to after each crowd update.
    dtPolyRef pinRef = 0;
    glm::vec3 pinPos{0.0f};
};

NavWorld::NavWorld() = default;

NavWorld::~NavWorld()
{
    // A worker may still be building; its future waits for it here.
    if (m_pending.valid())
        m_pending.wait();
    // These futures come from std::async, so destroying them also waits for their workers.
    m_discarded.clear();
    teardownCrowd();
}

// --- Mesh -------------------------------------------------------------------

NavStatus NavWorld::build(const NavMeshSource& source, const NavBuildSettings& settings)
{
    return adopt(NavMeshBuilder::build(source, settings));
}

void NavWorld::buildAsync(NavMeshSource source, const NavBuildSettings& settings)
{
    // Parked rather than overwritten, since assigning over a running std::async future blocks
    // until it finishes.
    if (m_pending.valid())
        m_discarded.push_back(std::move(m_pending));
    m_pending = std::async(std::launch::async, [src = std::move(source), settings] {
        return NavMeshBuilder::build(src, settings);
    });
}

bool NavWorld::poll()
{
    std::erase_if(m_discarded, [](std::future<NavBuildResult>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (m_pending.valid() && m_pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        adopt(m_pending.get());
    // Tells whether a mesh is live, not whether this call installed one; an older mesh still in
    // use also gives true.
    return ready();
}

NavStatus NavWorld::waitForBuild()
{
    // Blocks until the worker is done; with nothing pending, the status of the last build is
    // returned at once.
    if (m_pending.valid())
        adopt(m_pending.get());
    return m_lastBuild;
}

NavStatus NavWorld::adopt(NavBuildResult result)
{
    m_lastBuild = result.status;
    // Checked before anything is torn down, so a failed build leaves the present mesh and crowd
    // running.
    if (!result.status || !result.data) {
        Log::errorf("nav: mesh build failed ({})", navErrorName(result.status.error));
        return m_lastBuild;
    }
    // The query and crowd point into the old mesh, so they have to go before it is replaced.
    teardownCrowd();
    m_mesh = std::move(result.data);

    // The query is set up first because the crowd starts on it.
    if (!m_query.init(m_mesh->navMesh()) || !m_crowd.start(m_query, *m_mesh)) {
        Log::error("nav: out of memory setting up the crowd");
        teardownCrowd();
        m_mesh.reset();
        m_lastBuild = NavStatus::fail(NavError::BuildFailed, DT_FAILURE | DT_OUT_OF_MEMORY);
        return m_lastBuild;
    }
    Log::debugf("nav: mesh ready, {}x{} tiles, {} layers, {} polygons", m_mesh->tilesX(), m_mesh->tilesZ(),
                m_mesh->layerCount(), m_mesh->polygonCount());

    // Obstacles go in and their tiles are rebuilt before the agents are placed, so that no agent
    // is put on ground that a carve is about to remove.
    for (ObstacleSlot& o : m_obstacles)
        if (o.used)
            applyObstacle(o);
    flushTileCache();
    m_crowd.placeAll();
    return m_lastBuild;
}

void NavWorld::teardownCrowd()
{
    // The agents keep their positions first, while the crowd still has them.
    m_crowd.stop();
    // The references are just forgotten, not withdrawn one by one, because the crowd is gone and
    // the callers drop the mesh with its tile cache next. used and desc stay, which lets adopt
    // apply the obstacles again.
    for (ObstacleSlot& o : m_obstacles) {
        o.carved = 0;
        o.crowdIndex = -1;
    }
    m_query.reset();
    m_tilesDirty = false;
}

void NavWorld::clearMesh()
{
    // The crowd comes down while the mesh still exists; obstacle slots and their handles stay
    // valid for the next mesh.
    teardownCrowd();
    m_mesh.reset();
    m_lastBuild = NavStatus::fail(NavError::NotReady);
}

// --- Queries ----------------------------------------------------------------

NavPointResult NavWorld::nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const
{
    return m_query.nearestPoint(p, halfExtents);
}

bool NavWorld::isOnMesh(const glm::vec3& p, float tolerance) const { return m_query.isOnMesh(p, tolerance); }

NavPathResult NavWorld::findPath(const glm::vec3& from, const glm::vec3& to) const { return m_query.findPath(from, to); }

// --- Agents -----------------------------------------------------------------

bool NavWorld::valid(NavAgentId id) const { return m_crowd.valid(id); }
int NavWorld::agentCount() const { return m_crowd.agentCount(); }

NavAgentId NavWorld::addAgent(const glm::vec3& position, const NavAgentParams& params)
{
    return m_crowd.addAgent(position, params);
}

void NavWorld::removeAgent(NavAgentId id) { m_crowd.removeAgent(id); }

NavStatus NavWorld::setDestination(NavAgentId id, const glm::vec3& destination)
{
    return m_crowd.setDestination(id, destination);
}

NavStatus NavWorld::resetPath(NavAgentId id) { return m_crowd.resetPath(id); }
NavStatus NavWorld::setStopped(NavAgentId id, bool stopped) { return m_crowd.setStopped(id, stopped); }
NavStatus NavWorld::warp(NavAgentId id, const glm::vec3& position) { return m_crowd.warp(id, position); }

NavStatus NavWorld::setAgentParams(NavAgentId id, const NavAgentParams& params)
{
    return m_crowd.setAgentParams(id, params);
}

NavAgentParams NavWorld::agentParams(NavAgentId id) const { return m_crowd.agentParams(id); }

NavAgentState NavWorld::agentState(NavAgentId id, bool measure) const { return m_crowd.agentState(id, measure); }

bool NavWorld::agentMotion(NavAgentId id, glm::vec3* position, glm::vec3* velocity) const
{
    return m_crowd.agentMotion(id, position, velocity);
}

// --- Obstacles --------------------------------------------------------------

NavWorld::ObstacleSlot* NavWorld::obstacleSlot(NavObstacleId id)
{
    // A null handle, an index out of range, a free slot and an old generation all give null. If
    // slot 3 is freed at generation 1 and reused at 2, the handle {3, 1} no longer matches.
    if (!id || id.index >= m_obstacles.size())
        return nullptr;
    // The pointer holds only until addObstacle grows the vector, so it must not be kept.
    ObstacleSlot& s = m_obstacles[id.index];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

const NavWorld::ObstacleSlot* NavWorld::obstacleSlot(NavObstacleId id) const
{
    // Casting const away is sound here because the lookup writes nothing.
    return const_cast<NavWorld*>(this)->obstacleSlot(id);
}

bool NavWorld::valid(NavObstacleId id) const { return obstacleSlot(id) != nullptr; }

int NavWorld::obstacleCount() const
{
    return static_cast<int>(
        std::count_if(m_obstacles.begin(), m_obstacles.end(), [](const ObstacleSlot& s) { return s.used; }));
}

NavObstacleId NavWorld::addObstacle(const NavObstacleDesc& desc)
{
    std::uint32_t index;
    // Freed slots are reused before the vector grows, the last freed first.
    if (!m_freeObstacles.empty()) {
        index = m_freeObstacles.back();
        m_freeObstacles.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_obstacles.size());
        m_obstacles.emplace_back();
    }
    ObstacleSlot& s = m_obstacles[index];
    // The generation is carried over the reset; starting again at 1 would let old handles to this
    // slot match the new obstacle.
    const std::uint32_t generation = s.generation;
    s = ObstacleSlot{};
    s.generation = generation;
    s.used = true;
    s.desc = desc;
    // Without a mesh this does nothing yet, but the handle is valid and adopt applies the obstacle
    // later.
    applyObstacle(s);
    return {index, generation};
}

void NavWorld::removeObstacle(NavObstacleId id)
{
    ObstacleSlot* s = obstacleSlot(id);
    if (!s)
        return;
    // Withdrawn while the slot still holds its carve reference and crowd index, which are the only
    // way to find it in Detour.
    withdrawObstacle(*s);
    s->used = false;
    // Raising the generation makes every copy of the handle stale. After 0xFFFFFFFF the sum wraps
    // to 0, the null generation, so 1 is used instead.
    s->generation = s->generation + 1 == 0 ? 1 : s->generation + 1;
    m_freeObstacles.push_back(id.index);
}

NavStatus NavWorld::setObstacle(NavObstacleId id, const NavObstacleDesc& desc)
{
    ObstacleSlot* s = obstacleSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    s->desc = desc;
    // Applied again even if desc is unchanged, which for a carving obstacle means a tile rebuild;
    // callers should pass real changes only.
    applyObstacle(*s);
    return NavStatus::success();
}

NavStatus NavWorld::setObstacleEnabled(NavObstacleId id, bool enabled)
{
    ObstacleSlot* s = obstacleSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    // Leaving early spares the tiles a pointless removal and rebuild.
    if (s->desc.enabled == enabled)
        return NavStatus::success();
    s->desc.enabled = enabled;
    applyObstacle(*s);
    return NavStatus::success();
}

NavObstacleDesc NavWorld::obstacle(NavObstacleId id) const
{
    const ObstacleSlot* s = obstacleSlot(id);
    return s ? s->desc : NavObstacleDesc{};
}

void NavWorld::withdrawObstacle(ObstacleSlot& slot)
{
    if (slot.carved && m_mesh) {
        dtTileCache* tc = m_mesh->tileCache();
        dtStatus st = tc->removeObstacle(slot.carved);
        // The tile cache queues requests in a fixed-size buffer. When it is full, flushing works
        // through the queue and the request is made once more.
        if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
            flushTileCache();
            tc->removeObstacle(slot.carved);
        }
        // Set after any flush above, which may have cleared it, because the request just queued
        // still has to be worked through.
        m_tilesDirty = true;
    }
    slot.carved = 0;
    if (slot.crowdIndex >= 0 && m_crowd.detour())
        m_crowd.detour()->removeAgent(slot.crowdIndex);
    slot.crowdIndex = -1;
}

void NavWorld::applyObstacle(ObstacleSlot& slot)
{
    // Taking the old form out first keeps an obstacle from standing twice, and lets one function
    // serve adding, moving, switching between carve and disc, and disabling.
    withdrawObstacle(slot);
    dtCrowd* crowd = m_crowd.detour();
    if (!slot.desc.enabled || !m_mesh || !crowd)
        return;
    const NavObstacleDesc& d = slot.desc;
    const NavBuildSettings& s = m_mesh->settings();
    if (d.carve) {
        // The layers were eroded by the agent radius before obstacles exist,
        // so grow the obstacle by it; reach down by the climb height so the
        // carve meets the walkable surface under a box resting on the ground.
        dtTileCache* tc = m_mesh->tileCache();
        // A lambda because the same request may have to be made twice, before and after a flush.
        auto add = [&](dtObstacleRef* ref) {
            if (d.shape == NavObstacleShape::Cylinder) {
                // The base drops by the climb height and the height grows by as much, so the top
                // stays put. With centre y 1, half height 1 and climb 0.4, the base is -0.4 and
                // the height 2.4, which ends at 2.0.
                const float base[3] = {d.center.x, d.center.y - d.halfExtents.y - s.agentMaxClimb, d.center.z};
                return tc->addObstacle(base, d.radius + s.agentRadius, 2.0f * d.halfExtents.y + s.agentMaxClimb, ref);
            }
            // Boxes are given by their centre, so half the climb goes into the shift and half into
            // the extent. Centre y 1, half height 1 and climb 0.4 become 0.8 and 1.2, spanning
            // -0.4 to 2.0.
            const float c[3] = {d.center.x, d.center.y - 0.5f * s.agentMaxClimb, d.center.z};
            const float h[3] = {d.halfExtents.x + s.agentRadius, d.halfExtents.y + 0.5f * s.agentMaxClimb,
                                d.halfExtents.z + s.agentRadius};
            return tc->addBoxObstacle(c, h, d.yaw, ref);
        };
        dtObstacleRef ref = 0;
        dtStatus st = add(&ref);
        if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
            flushTileCache();
            st = add(&ref);
        }
        // The slot stays in use with nothing carved; the next change to the obstacle or the next
        // mesh tries again.
        if (dtStatusFailed(st)) {
            Log::once(LogLevel::Warning, "nav.obstacles.full", "nav: too many obstacles; one is ignored");
            return;
        }
        slot.carved = ref;
        m_tilesDirty = true;
        return;
    }
    // A non-carving obstacle is a disc the crowd steers round, pinned in place.
    const float radius = d.shape == NavObstacleShape::Cylinder ? d.radius : glm::length(glm::vec2(d.halfExtents.x, d.halfExtents.z));
    // A box gets the circle through its corners: half extents 3 and 4 give radius 5 and a search
    // reach of 6 to each side. With no mesh in reach, no disc is made.
    const NavPointResult near = nearestPoint(d.center, {radius + 1.0f, d.halfExtents.y + 2.0f, radius + 1.0f});
    if (!near.status)
        return;
    // Zeroed parameters leave the disc no speed or acceleration of its own, and the tiny ranges
    // keep its neighbour and path work small.
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = 2.0f * d.halfExtents.y;
    p.collisionQueryRange = 0.1f;
    p.pathOptimizationRange = 0.1f;
    const float pos[3] = {d.center.x, near.point.y, d.center.z};
    slot.crowdIndex = crowd->addAgent(pos, &p);
    if (slot.crowdIndex < 0) {
        Log::once(LogLevel::Warning, "nav.crowd.full", "nav: the crowd is full; an agent stays put");
        return;
    }
    // The pin is read back from the crowd, not taken from pos, because Detour moves a new agent
    // onto the nearest polygon.
    const dtCrowdAgent* ag = crowd->getAgent(slot.crowdIndex);
    slot.pinRef = ag->corridor.getFirstPoly();
    slot.pinPos = toVec(ag->npos);
}

bool NavWorld::flushTileCache()
{
    if (!m_mesh || !m_tilesDirty)
        return false;
    dtTileCache* tc = m_mesh->tileCache();
    bool upToDate = false;
    // One update call rebuilds at most one tile, hence the loop until the cache reports that it is
    // up to date.
    for (int i = 0; i < kMaxTileUpdates && !upToDate; ++i) {
        const dtStatus st = tc->update(0.0f, m_mesh->navMesh(), &upToDate);
        if (dtStatusFailed(st)) {
            Log::once(LogLevel::Warning, "nav.tile.rebuild", "nav: a tile rebuild failed");
            break;
        }
    }
    // Work left over by the limit keeps the flag set, so the next step carries on with it.
    m_tilesDirty = !upToDate;
    // True means that tiles may have changed, even if some are still waiting; step replans on it.
    return true;
}

// --- Simulation -------------------------------------------------------------

void NavWorld::step(float dt)
{
    // Counted before the early return, so calls without a mesh or with a zero dt advance it too.
    ++m_tick;
    dtCrowd* crowd = m_crowd.detour();
    if (!crowd || dt <= 0.0f)
        return;
    // A rebuilt tile gets new polygon references, so paths through the old ones must be planned
    // again before the crowd moves.
    if (m_tilesDirty && flushTileCache())
        m_crowd.replanAll();
    m_crowd.prepare();
    m_crowd.update(dt);

    for (ObstacleSlot& o : m_obstacles) {
        if (!o.used || o.crowdIndex < 0)
            continue;
        // Undo the push the crowd's collision pass gave the pinned disc.
        dtCrowdAgent* ag = crowd->getEditableAgent(o.crowdIndex);
        // The corridor and the position are reset together, since the crowd expects the agent to
        // stand in its corridor's first polygon. Zero velocity makes the others avoid it as a
        // standing thing.
        const float pin[3] = {o.pinPos.x, o.pinPos.y, o.pinPos.z};
        ag->corridor.reset(o.pinRef, pin);
        dtVcopy(ag->npos, pin);
        dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    }

    // Runs last, once the discs are back in their places.
    m_crowd.settle();
}

std::string_view navErrorName(NavError e)
{
    // Having no default lets the compiler warn when a new error has no name here; the return below
    // covers values outside the enum.
    switch (e) {
    case NavError::None: return "none";
    case NavError::NotReady: return "not ready";
    case NavError::InvalidHandle: return "invalid handle";
    case NavError::InvalidInput: return "invalid input";
    case NavError::NoNearbyMesh: return "no nav mesh nearby";
    case NavError::CrowdFull: return "crowd full";
    case NavError::ObstaclesFull: return "too many obstacles";
    case NavError::BuildFailed: return "build failed";
    case NavError::QueryFailed: return "query failed";
    }
    return "unknown";
}

} // namespace rm
