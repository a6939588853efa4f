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

constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
// Closer than this to the end of its path an agent with no stopping distance
// counts as there: Detour's arrival slow-down only ever approaches the end.
constexpr float kArriveDistance = 0.05f;
// An agent holding at its stopping distance walks on again only when pushed
// this much further away, so it does not shuffle at the edge.
constexpr float kResumeMargin = 0.5f;
// A chaser re-aiming every frame at a target that barely moved keeps its
// path instead of asking for a new one each time.
constexpr float kRetargetDistance = 0.25f;
// Tile rebuilds per step at most; each obstacle touches a handful.
constexpr int kMaxTileUpdates = 512;
constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

float pathLength(const glm::vec3& from, const float* pts, int n)
{
    float d = 0.0f;
    glm::vec3 prev = from;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = toVec(&pts[i * 3]);
        d += glm::distance(prev, p);
        prev = p;
    }
    return d;
}

} // namespace

struct NavWorld::AgentSlot {
    std::uint32_t generation = 1;
    bool used = false;
    int crowdIndex = -1;
    NavAgentParams params;
    glm::vec3 position{0.0f};
    bool hasDestination = false;
    glm::vec3 destination{0.0f};
    glm::vec3 requested{0.0f}; // the destination of the last path request
    bool stopped = false;
    bool holding = false; // within stopping distance, braking
    bool targetFailed = false;
    float appliedSpeed = -1.0f;
};

struct NavWorld::ObstacleSlot {
    std::uint32_t generation = 1;
    bool used = false;
    NavObstacleDesc desc;
    dtObstacleRef carved = 0;
    int crowdIndex = -1; // the pinned disc of a non-carving obstacle
    dtPolyRef pinRef = 0;
    glm::vec3 pinPos{0.0f};
};

float NavPathResult::length() const
{
    float d = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        d += glm::distance(corners[i - 1], corners[i]);
    return d;
}

NavWorld::NavWorld() = default;

NavWorld::~NavWorld()
{
    // A worker may still be building; its future waits for it here.
    if (m_pending.valid())
        m_pending.wait();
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
    return ready();
}

NavStatus NavWorld::waitForBuild()
{
    if (m_pending.valid())
        adopt(m_pending.get());
    return m_lastBuild;
}

NavStatus NavWorld::adopt(NavBuildResult result)
{
    m_lastBuild = result.status;
    if (!result.status || !result.data) {
        Log::errorf("nav: mesh build failed ({})", navErrorName(result.status.error));
        return m_lastBuild;
    }
    teardownCrowd();
    m_mesh = std::move(result.data);

    m_query = dtAllocNavMeshQuery();
    m_crowd = dtAllocCrowd();
    const NavBuildSettings& s = m_mesh->settings();
    const float maxRadius = std::max(s.agentRadius, 0.5f) * 2.0f;
    if (!m_query || dtStatusFailed(m_query->init(m_mesh->navMesh(), kQueryNodes)) || !m_crowd ||
        !m_crowd->init(s.maxAgents, maxRadius, m_mesh->navMesh())) {
        Log::error("nav: out of memory setting up the crowd");
        teardownCrowd();
        m_mesh.reset();
        m_lastBuild = NavStatus::fail(NavError::BuildFailed, DT_FAILURE | DT_OUT_OF_MEMORY);
        return m_lastBuild;
    }
    Log::debugf("nav: mesh ready, {}x{} tiles, {} layers, {} polygons", m_mesh->tilesX(), m_mesh->tilesZ(),
                m_mesh->layerCount(), m_mesh->polygonCount());

    for (ObstacleSlot& o : m_obstacles)
        if (o.used)
            applyObstacle(o);
    flushTileCache();
    for (AgentSlot& a : m_agents) {
        if (!a.used)
            continue;
        placeAgent(a, a.position);
        if (a.hasDestination)
            requestTarget(a);
    }
    return m_lastBuild;
}

void NavWorld::teardownCrowd()
{
    for (AgentSlot& a : m_agents) {
        if (a.crowdIndex >= 0 && m_crowd)
            a.position = toVec(m_crowd->getAgent(a.crowdIndex)->npos);
        a.crowdIndex = -1;
        a.appliedSpeed = -1.0f;
    }
    for (ObstacleSlot& o : m_obstacles) {
        o.carved = 0;
        o.crowdIndex = -1;
    }
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    dtFreeNavMeshQuery(m_query);
    m_query = nullptr;
    m_tilesDirty = false;
}

void NavWorld::clearMesh()
{
    teardownCrowd();
    m_mesh.reset();
    m_lastBuild = NavStatus::fail(NavError::NotReady);
}

// --- Queries ----------------------------------------------------------------

NavPointResult NavWorld::nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const
{
    NavPointResult r;
    if (!m_query) {
        r.status = NavStatus::fail(NavError::NotReady);
        return r;
    }
    dtQueryFilter filter;
    const float pos[3] = {p.x, p.y, p.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus st = m_query->findNearestPoly(pos, ext, &filter, &ref, nearest);
    if (dtStatusFailed(st)) {
        r.status = NavStatus::fail(NavError::QueryFailed, st);
        return r;
    }
    if (!ref) {
        r.status = NavStatus::fail(NavError::NoNearbyMesh);
        return r;
    }
    r.point = toVec(nearest);
    return r;
}

bool NavWorld::isOnMesh(const glm::vec3& p, float tolerance) const
{
    const NavPointResult r = nearestPoint(p, {tolerance + 0.01f, 2.0f, tolerance + 0.01f});
    if (!r.status)
        return false;
    const glm::vec2 d(r.point.x - p.x, r.point.z - p.z);
    return glm::length(d) <= tolerance;
}

NavPathResult NavWorld::findPath(const glm::vec3& from, const glm::vec3& to) const
{
    NavPathResult r;
    if (!m_query) {
        r.status = NavStatus::fail(NavError::NotReady);
        return r;
    }
    dtQueryFilter filter;
    const float ext[3] = {defaultSearchExtents.x, defaultSearchExtents.y, defaultSearchExtents.z};
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    m_query->findNearestPoly(a, ext, &filter, &startRef, startPos);
    m_query->findNearestPoly(b, ext, &filter, &endRef, endPos);
    if (!startRef || !endRef) {
        r.status = NavStatus::fail(NavError::NoNearbyMesh);
        return r;
    }
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = m_query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) {
        r.status = NavStatus::fail(NavError::QueryFailed, st);
        return r;
    }
    r.partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    float end[3];
    dtVcopy(end, endPos);
    if (polys[npolys - 1] != endRef)
        m_query->closestPointOnPoly(polys[npolys - 1], endPos, end, nullptr);
    float pts[kMaxPathPolys * 3];
    int npts = 0;
    st = m_query->findStraightPath(startPos, end, polys, npolys, pts, nullptr, nullptr, &npts, kMaxPathPolys);
    if (dtStatusFailed(st)) {
        r.status = NavStatus::fail(NavError::QueryFailed, st);
        return r;
    }
    for (int i = 0; i < npts; ++i)
        r.corners.push_back(toVec(&pts[i * 3]));
    return r;
}

// --- Agents -----------------------------------------------------------------

NavWorld::AgentSlot* NavWorld::agentSlot(NavAgentId id)
{
    if (!id || id.index >= m_agents.size())
        return nullptr;
    AgentSlot& s = m_agents[id.index];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

const NavWorld::AgentSlot* NavWorld::agentSlot(NavAgentId id) const
{
    return const_cast<NavWorld*>(this)->agentSlot(id);
}

bool NavWorld::valid(NavAgentId id) const { return agentSlot(id) != nullptr; }

int NavWorld::agentCount() const
{
    return static_cast<int>(std::count_if(m_agents.begin(), m_agents.end(), [](const AgentSlot& s) { return s.used; }));
}

NavAgentId NavWorld::addAgent(const glm::vec3& position, const NavAgentParams& params)
{
    std::uint32_t index;
    if (!m_freeAgents.empty()) {
        index = m_freeAgents.back();
        m_freeAgents.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_agents.size());
        m_agents.emplace_back();
    }
    AgentSlot& s = m_agents[index];
    const std::uint32_t generation = s.generation;
    s = AgentSlot{};
    s.generation = generation;
    s.used = true;
    s.params = params;
    s.position = position;
    if (m_crowd && !placeAgent(s, position))
        Log::once(LogLevel::Warning, "nav.agent.offmesh", "nav: an agent was placed too far from the nav mesh");
    return {index, generation};
}

void NavWorld::removeAgent(NavAgentId id)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return;
    unplaceAgent(*s);
    s->used = false;
    // Skip 0 so a wrapped generation can never look like the null handle.
    s->generation = s->generation + 1 == 0 ? 1 : s->generation + 1;
    m_freeAgents.push_back(id.index);
}

bool NavWorld::placeAgent(AgentSlot& slot, const glm::vec3& position)
{
    unplaceAgent(slot);
    slot.position = position;
    if (!m_crowd)
        return false;
    const NavPointResult near = nearestPoint(position, toVec(kPlaceExtents));
    if (!near.status)
        return false;
    dtCrowdAgentParams p{};
    p.radius = std::min(slot.params.radius, std::max(m_mesh->settings().agentRadius, 0.5f) * 2.0f);
    p.height = slot.params.height;
    p.maxAcceleration = slot.params.acceleration;
    p.maxSpeed = slot.params.speed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = slot.params.separationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (slot.params.avoidOthers)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    const float pos[3] = {near.point.x, near.point.y, near.point.z};
    slot.crowdIndex = m_crowd->addAgent(pos, &p);
    if (slot.crowdIndex < 0) {
        Log::once(LogLevel::Warning, "nav.crowd.full", "nav: the crowd is full; an agent stays put");
        return false;
    }
    slot.position = near.point;
    slot.appliedSpeed = p.maxSpeed;
    return true;
}

void NavWorld::unplaceAgent(AgentSlot& slot)
{
    if (slot.crowdIndex >= 0 && m_crowd) {
        slot.position = toVec(m_crowd->getAgent(slot.crowdIndex)->npos);
        m_crowd->removeAgent(slot.crowdIndex);
    }
    slot.crowdIndex = -1;
    slot.appliedSpeed = -1.0f;
}

NavStatus NavWorld::requestTarget(AgentSlot& slot)
{
    if (!m_crowd)
        return NavStatus::fail(NavError::NotReady);
    if (slot.crowdIndex < 0)
        return NavStatus::fail(NavError::NoNearbyMesh);
    const dtQueryFilter* filter = m_crowd->getFilter(0);
    const float dest[3] = {slot.destination.x, slot.destination.y, slot.destination.z};
    const float ext[3] = {defaultSearchExtents.x, defaultSearchExtents.y, defaultSearchExtents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus st = m_query->findNearestPoly(dest, ext, filter, &ref, nearest);
    if (dtStatusFailed(st))
        return NavStatus::fail(NavError::QueryFailed, st);
    if (!ref)
        return NavStatus::fail(NavError::NoNearbyMesh);
    if (!m_crowd->requestMoveTarget(slot.crowdIndex, ref, nearest))
        return NavStatus::fail(NavError::QueryFailed);
    // `holding` stays: the next step lets go of it once the new path leads
    // away, so re-aiming at a target already reached does not twitch.
    slot.requested = slot.destination;
    slot.targetFailed = false;
    return NavStatus::success();
}

NavStatus NavWorld::setDestination(NavAgentId id, const glm::vec3& destination)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    if (!std::isfinite(destination.x + destination.y + destination.z))
        return NavStatus::fail(NavError::InvalidInput);
    if (!m_crowd) {
        // Kept and asked for when the mesh arrives.
        s->hasDestination = true;
        s->destination = destination;
        s->holding = false;
        return NavStatus::fail(NavError::NotReady);
    }
    if (s->hasDestination && s->crowdIndex >= 0 &&
        glm::distance(destination, s->requested) < kRetargetDistance &&
        m_crowd->getAgent(s->crowdIndex)->targetState != DT_CROWDAGENT_TARGET_FAILED) {
        s->destination = destination;
        return NavStatus::success();
    }
    const glm::vec3 previous = s->destination;
    const bool hadDestination = s->hasDestination;
    s->destination = destination;
    const NavStatus st = requestTarget(*s);
    if (!st) {
        // Nowhere near the mesh: the agent keeps what it was doing.
        s->destination = previous;
        s->hasDestination = hadDestination;
        return st;
    }
    s->hasDestination = true;
    return st;
}

NavStatus NavWorld::resetPath(NavAgentId id)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    s->hasDestination = false;
    s->holding = false;
    s->targetFailed = false;
    if (s->crowdIndex >= 0)
        m_crowd->resetMoveTarget(s->crowdIndex);
    return NavStatus::success();
}

NavStatus NavWorld::setStopped(NavAgentId id, bool stopped)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    s->stopped = stopped;
    pushCrowdParams(*s);
    return NavStatus::success();
}

NavStatus NavWorld::warp(NavAgentId id, const glm::vec3& position)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    if (!m_crowd) {
        s->position = position;
        return NavStatus::fail(NavError::NotReady);
    }
    if (!placeAgent(*s, position))
        return NavStatus::fail(NavError::NoNearbyMesh);
    if (s->hasDestination)
        requestTarget(*s);
    pushCrowdParams(*s);
    return NavStatus::success();
}

NavStatus NavWorld::setAgentParams(NavAgentId id, const NavAgentParams& params)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    s->params = params;
    s->appliedSpeed = -1.0f; // push everything at the next opportunity
    pushCrowdParams(*s);
    return NavStatus::success();
}

NavAgentParams NavWorld::agentParams(NavAgentId id) const
{
    const AgentSlot* s = agentSlot(id);
    return s ? s->params : NavAgentParams{};
}

void NavWorld::pushCrowdParams(AgentSlot& slot)
{
    if (slot.crowdIndex < 0 || !m_crowd)
        return;
    // Stopping is a speed of zero: Detour keeps the corridor, the agent brakes
    // at its acceleration, and walks on when the speed comes back.
    const float speed = (slot.stopped || slot.holding) ? 0.0f : slot.params.speed;
    const dtCrowdAgent* ag = m_crowd->getAgent(slot.crowdIndex);
    dtCrowdAgentParams p = ag->params;
    const bool sizeChanged = p.height != slot.params.height || p.maxAcceleration != slot.params.acceleration ||
                             p.separationWeight != slot.params.separationWeight;
    if (speed == slot.appliedSpeed && !sizeChanged)
        return;
    p.maxSpeed = speed;
    p.height = slot.params.height;
    p.maxAcceleration = slot.params.acceleration;
    p.separationWeight = slot.params.separationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (slot.params.avoidOthers)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    m_crowd->updateAgentParameters(slot.crowdIndex, &p);
    slot.appliedSpeed = speed;
}

float NavWorld::remainingDistance(const AgentSlot& slot) const
{
    const float inf = std::numeric_limits<float>::infinity();
    if (slot.crowdIndex < 0 || !slot.hasDestination)
        return inf;
    const dtCrowdAgent* ag = m_crowd->getAgent(slot.crowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return inf;
    const glm::vec3 pos = toVec(ag->npos);
    if (ag->ncorners == 0)
        return glm::distance(pos, toVec(ag->corridor.getTarget()));
    if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)
        return pathLength(pos, ag->cornerVerts, ag->ncorners);
    // The end lies beyond the few corners the crowd keeps: walk the corridor.
    float pts[kMaxPathPolys * 3];
    int npts = 0;
    const dtStatus st = m_query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                  ag->corridor.getPathCount(), pts, nullptr, nullptr, &npts,
                                                  kMaxPathPolys);
    if (dtStatusFailed(st) || npts == 0)
        return pathLength(pos, ag->cornerVerts, ag->ncorners);
    return pathLength(pos, pts, npts);
}

NavAgentState NavWorld::agentState(NavAgentId id, bool measure) const
{
    NavAgentState st;
    const AgentSlot* s = agentSlot(id);
    if (!s)
        return st;
    st.position = s->position;
    st.hasDestination = s->hasDestination;
    st.destination = s->destination;
    st.target = s->destination;
    st.stopped = s->stopped;
    st.stoppingDistance = s->params.stoppingDistance;
    if (s->crowdIndex < 0) {
        st.pathPending = s->hasDestination && !m_crowd;
        return st;
    }
    const dtCrowdAgent* ag = m_crowd->getAgent(s->crowdIndex);
    st.onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
    st.position = toVec(ag->npos);
    st.velocity = toVec(ag->vel);
    st.desiredVelocity = toVec(ag->dvel);
    if (!s->hasDestination)
        return st;
    switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        st.pathPending = true;
        break;
    case DT_CROWDAGENT_TARGET_VALID:
        st.hasPath = true;
        st.pathPartial = ag->partial;
        st.target = toVec(ag->corridor.getTarget());
        if (measure)
            st.remainingDistance = remainingDistance(*s);
        st.arrived = s->holding;
        break;
    case DT_CROWDAGENT_TARGET_FAILED:
        st.pathFailed = true;
        break;
    default:
        break;
    }
    return st;
}

bool NavWorld::agentMotion(NavAgentId id, glm::vec3* position, glm::vec3* velocity) const
{
    const AgentSlot* s = agentSlot(id);
    if (!s || s->crowdIndex < 0)
        return false;
    const dtCrowdAgent* ag = m_crowd->getAgent(s->crowdIndex);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID)
        return false;
    *position = toVec(ag->npos);
    *velocity = toVec(ag->vel);
    return true;
}

// --- Obstacles --------------------------------------------------------------

NavWorld::ObstacleSlot* NavWorld::obstacleSlot(NavObstacleId id)
{
    if (!id || id.index >= m_obstacles.size())
        return nullptr;
    ObstacleSlot& s = m_obstacles[id.index];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

const NavWorld::ObstacleSlot* NavWorld::obstacleSlot(NavObstacleId id) const
{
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
    if (!m_freeObstacles.empty()) {
        index = m_freeObstacles.back();
        m_freeObstacles.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_obstacles.size());
        m_obstacles.emplace_back();
    }
    ObstacleSlot& s = m_obstacles[index];
    const std::uint32_t generation = s.generation;
    s = ObstacleSlot{};
    s.generation = generation;
    s.used = true;
    s.desc = desc;
    applyObstacle(s);
    return {index, generation};
}

void NavWorld::removeObstacle(NavObstacleId id)
{
    ObstacleSlot* s = obstacleSlot(id);
    if (!s)
        return;
    withdrawObstacle(*s);
    s->used = false;
    s->generation = s->generation + 1 == 0 ? 1 : s->generation + 1;
    m_freeObstacles.push_back(id.index);
}

NavStatus NavWorld::setObstacle(NavObstacleId id, const NavObstacleDesc& desc)
{
    ObstacleSlot* s = obstacleSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    s->desc = desc;
    applyObstacle(*s);
    return NavStatus::success();
}

NavStatus NavWorld::setObstacleEnabled(NavObstacleId id, bool enabled)
{
    ObstacleSlot* s = obstacleSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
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
        if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
            flushTileCache();
            tc->removeObstacle(slot.carved);
        }
        m_tilesDirty = true;
    }
    slot.carved = 0;
    if (slot.crowdIndex >= 0 && m_crowd)
        m_crowd->removeAgent(slot.crowdIndex);
    slot.crowdIndex = -1;
}

void NavWorld::applyObstacle(ObstacleSlot& slot)
{
    withdrawObstacle(slot);
    if (!slot.desc.enabled || !m_mesh || !m_crowd)
        return;
    const NavObstacleDesc& d = slot.desc;
    const NavBuildSettings& s = m_mesh->settings();
    if (d.carve) {
        // The layers were eroded by the agent radius before obstacles exist,
        // so grow the obstacle by it; reach down by the climb height so the
        // carve meets the walkable surface under a box resting on the ground.
        dtTileCache* tc = m_mesh->tileCache();
        auto add = [&](dtObstacleRef* ref) {
            if (d.shape == NavObstacleShape::Cylinder) {
                const float base[3] = {d.center.x, d.center.y - d.halfExtents.y - s.agentMaxClimb, d.center.z};
                return tc->addObstacle(base, d.radius + s.agentRadius, 2.0f * d.halfExtents.y + s.agentMaxClimb, ref);
            }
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
    const NavPointResult near = nearestPoint(d.center, {radius + 1.0f, d.halfExtents.y + 2.0f, radius + 1.0f});
    if (!near.status)
        return;
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = 2.0f * d.halfExtents.y;
    p.collisionQueryRange = 0.1f;
    p.pathOptimizationRange = 0.1f;
    const float pos[3] = {d.center.x, near.point.y, d.center.z};
    slot.crowdIndex = m_crowd->addAgent(pos, &p);
    if (slot.crowdIndex < 0) {
        Log::once(LogLevel::Warning, "nav.crowd.full", "nav: the crowd is full; an agent stays put");
        return;
    }
    const dtCrowdAgent* ag = m_crowd->getAgent(slot.crowdIndex);
    slot.pinRef = ag->corridor.getFirstPoly();
    slot.pinPos = toVec(ag->npos);
}

bool NavWorld::flushTileCache()
{
    if (!m_mesh || !m_tilesDirty)
        return false;
    dtTileCache* tc = m_mesh->tileCache();
    bool upToDate = false;
    for (int i = 0; i < kMaxTileUpdates && !upToDate; ++i) {
        const dtStatus st = tc->update(0.0f, m_mesh->navMesh(), &upToDate);
        if (dtStatusFailed(st)) {
            Log::once(LogLevel::Warning, "nav.tile.rebuild", "nav: a tile rebuild failed");
            break;
        }
    }
    m_tilesDirty = !upToDate;
    return true;
}

void NavWorld::replanAll()
{
    for (AgentSlot& a : m_agents) {
        if (!a.used || a.crowdIndex < 0)
            continue;
        const dtCrowdAgent* ag = m_crowd->getAgent(a.crowdIndex);
        // Standing where a carve went in: step out to the nearest open spot.
        if (!m_query->isValidPolyRef(ag->corridor.getFirstPoly(), m_crowd->getFilter(0)) ||
            ag->state == DT_CROWDAGENT_STATE_INVALID)
            placeAgent(a, toVec(ag->npos));
        if (a.hasDestination)
            requestTarget(a);
    }
}

// --- Simulation -------------------------------------------------------------

void NavWorld::step(float dt)
{
    ++m_tick;
    if (!m_crowd || dt <= 0.0f)
        return;
    if (m_tilesDirty && flushTileCache())
        replanAll();
    for (AgentSlot& a : m_agents)
        if (a.used && a.crowdIndex >= 0)
            pushCrowdParams(a);

    m_crowd->update(dt, nullptr);

    for (ObstacleSlot& o : m_obstacles) {
        if (!o.used || o.crowdIndex < 0)
            continue;
        // Undo the push the crowd's collision pass gave the pinned disc.
        dtCrowdAgent* ag = m_crowd->getEditableAgent(o.crowdIndex);
        const float pin[3] = {o.pinPos.x, o.pinPos.y, o.pinPos.z};
        ag->corridor.reset(o.pinRef, pin);
        dtVcopy(ag->npos, pin);
        dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    }

    for (AgentSlot& a : m_agents) {
        if (!a.used || a.crowdIndex < 0)
            continue;
        const dtCrowdAgent* ag = m_crowd->getAgent(a.crowdIndex);
        a.position = toVec(ag->npos);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // Lost the mesh under it (a carve, a warp to nowhere): put it back.
            if (placeAgent(a, a.position) && a.hasDestination)
                requestTarget(a);
            continue;
        }
        if (!a.hasDestination || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
            continue;
        const float stopAt = std::max(a.params.stoppingDistance, kArriveDistance);
        // The corners give a lower bound; the full walk is only needed near the end.
        const float bound = pathLength(a.position, ag->cornerVerts, ag->ncorners);
        const bool endInSight = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        if (!a.holding) {
            if (endInSight || bound <= stopAt) {
                if (remainingDistance(a) <= stopAt)
                    a.holding = true;
            }
        } else if (!endInSight || remainingDistance(a) > stopAt + kResumeMargin) {
            a.holding = false;
        }
    }
}

std::string_view navErrorName(NavError e)
{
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
