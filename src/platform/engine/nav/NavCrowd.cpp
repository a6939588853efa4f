/*
 * Keeps a slot per agent and mirrors each slot into a Detour crowd while a mesh is there. The slot
 * holds what must outlive the crowd (parameters, destination, last position), and crowdIndex links
 * it to the live Detour agent, or is -1 when it has none. Calls from outside go through agentSlot,
 * which turns a handle into a slot. Destinations become move requests that the crowd answers over
 * later updates. In a step, prepare pushes speeds that depend on the holding flag, update moves
 * the agents, and settle reads them back and sets that flag for the next prepare.
 */
#include "platform/engine/nav/NavCrowd.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/nav/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rm {
namespace {

// Sizes the corner buffer in remainingDistance, which lives on the stack at three floats per
// corner.
constexpr int kMaxPathPolys = NavQuery::kMaxPathPolys;
// Closer than this to the end of its path an agent with no stopping distance
// counts as there: Detour's arrival slow-down only ever approaches the end.
constexpr float kArriveDistance = 0.05f;
// An agent holding at its stopping distance walks on again only when pushed
// this much further away, so it does not shuffle at the edge.
constexpr float kResumeMargin = 0.5f;
// A chaser re-aiming every frame at a target that barely moved keeps its
// path instead of asking for a new one each time.
constexpr float kRetargetDistance = 0.25f;
// Search extents for putting an agent on the mesh: the reach in y is twice that in x and z, so an
// error in height is forgiven more than one sideways.
constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

// Sums the legs from `from` through n packed xyz points. From (0,0,0) through (3,0,0) and (3,0,4)
// it gives 3 + 4 = 7; with n = 0 it gives 0.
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

NavCrowd::~NavCrowd() { stop(); }

// Stops any running crowd first, so a restart carries each agent's last position over to the new
// mesh. The query is kept by pointer and must stay alive until stop.
bool NavCrowd::start(const NavQuery& query, const NavMeshData& mesh)
{
    stop();
    m_crowd = dtAllocCrowd();
    const NavBuildSettings& s = mesh.settings();
    // An agentRadius of 0.6 gives 1.2, while 0.3 is raised to 0.5 and gives 1.0. placeAgent clamps
    // to this value because the crowd is sized for it at init.
    m_maxRadius = std::max(s.agentRadius, 0.5f) * 2.0f;
    if (!m_crowd || !m_crowd->init(s.maxAgents, m_maxRadius, mesh.navMesh())) {
        stop();
        return false;
    }
    m_query = &query;
    return true;
}

// An agent that finds no mesh keeps crowdIndex -1; requestTarget then fails without touching the
// crowd, and the destination stays in the slot for a later try.
void NavCrowd::placeAll()
{
    for (AgentSlot& a : m_agents) {
        if (!a.used)
            continue;
        placeAgent(a, a.position);
        if (a.hasDestination)
            requestTarget(a);
    }
}

// Also runs when nothing was started or start failed halfway. Positions are read before the crowd
// is freed, since the Detour agents live in its memory. Generations and destinations are left
// alone, so handles stay valid across a mesh change.
void NavCrowd::stop()
{
    for (AgentSlot& a : m_agents) {
        if (a.crowdIndex >= 0 && m_crowd)
            a.position = toVec(m_crowd->getAgent(a.crowdIndex)->npos);
        a.crowdIndex = -1;
        a.appliedSpeed = -1.0f;
    }
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_query = nullptr;
}

// The generation check turns away handles to a removed agent: once slot 3 goes from generation 1
// to 2, the handle {3, 1} gives null. The pointer leads into m_agents, so do not hold it across
// addAgent, which may move the vector.
NavCrowd::AgentSlot* NavCrowd::agentSlot(NavAgentId id)
{
    if (!id || id.index >= m_agents.size())
        return nullptr;
    AgentSlot& s = m_agents[id.index];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

const NavCrowd::AgentSlot* NavCrowd::agentSlot(NavAgentId id) const
{
    return const_cast<NavCrowd*>(this)->agentSlot(id);
}

bool NavCrowd::valid(NavAgentId id) const { return agentSlot(id) != nullptr; }

int NavCrowd::agentCount() const
{
    return static_cast<int>(std::count_if(m_agents.begin(), m_agents.end(), [](const AgentSlot& s) { return s.used; }));
}

// Returns a valid handle even when there is no mesh or none close enough; the agent then waits in
// its slot outside the crowd.
NavAgentId NavCrowd::addAgent(const glm::vec3& position, const NavAgentParams& params)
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
    // The generation must survive the reset below, or handles to the slot's former agent would
    // match again.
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

// Raising the generation makes a second call with the same handle do nothing, so an index cannot
// enter the free list twice.
void NavCrowd::removeAgent(NavAgentId id)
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

// Takes the agent out of the crowd and adds it anew at the nearest mesh point, which drops its
// velocity and path; callers ask for the target again. On failure the slot stays outside the
// crowd. placeAll and settle pass slot.position itself, which unplaceAgent may overwrite, so it
// must already equal the crowd's position or the slot must be unplaced.
bool NavCrowd::placeAgent(AgentSlot& slot, const glm::vec3& position)
{
    unplaceAgent(slot);
    slot.position = position;
    if (!m_crowd)
        return false;
    const NavPointResult near = m_query->nearestPoint(position, toVec(kPlaceExtents));
    if (!near.status)
        return false;
    dtCrowdAgentParams p{};
    p.radius = std::min(slot.params.radius, m_maxRadius);
    p.height = slot.params.height;
    p.maxAcceleration = slot.params.acceleration;
    p.maxSpeed = slot.params.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 units and for
    // path shortcuts within 15.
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
    // The agent enters at full speed even if stopped or holding; the next pushCrowdParams sees the
    // difference and brings it to zero.
    slot.appliedSpeed = p.maxSpeed;
    return true;
}

// Saves the crowd's position first, as the Detour agent may be reused after removal. On an
// unplaced slot it only resets the two fields.
void NavCrowd::unplaceAgent(AgentSlot& slot)
{
    if (slot.crowdIndex >= 0 && m_crowd) {
        slot.position = toVec(m_crowd->getAgent(slot.crowdIndex)->npos);
        m_crowd->removeAgent(slot.crowdIndex);
    }
    slot.crowdIndex = -1;
    slot.appliedSpeed = -1.0f;
}

// Snaps slot.destination to the mesh and hands it to the crowd. Success means the request was
// taken, not that a path exists: the search runs during later updates and shows in targetState.
NavStatus NavCrowd::requestTarget(AgentSlot& slot)
{
    if (!m_crowd)
        return NavStatus::fail(NavError::NotReady);
    if (slot.crowdIndex < 0)
        return NavStatus::fail(NavError::NoNearbyMesh);
    // Filter 0 is the one the agents walk with, since placeAgent leaves their filter type zeroed,
    // so the target is not snapped to a polygon they may not enter.
    const dtQueryFilter* filter = m_crowd->getFilter(0);
    const float dest[3] = {slot.destination.x, slot.destination.y, slot.destination.z};
    const NavQuery& q = *m_query;
    const glm::vec3 e = NavQuery::defaultSearchExtents;
    const float ext[3] = {e.x, e.y, e.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus st = q.detour()->findNearestPoly(dest, ext, filter, &ref, nearest);
    if (dtStatusFailed(st))
        return NavStatus::fail(NavError::QueryFailed, st);
    // Detour reports success with a zero ref when the search box holds no polygon, so this needs
    // its own check.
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

NavStatus NavCrowd::setDestination(NavAgentId id, const glm::vec3& destination)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    // One test covers all three components: a NaN or infinity in any of them makes the sum
    // non-finite, and opposite infinities add up to NaN.
    if (!std::isfinite(destination.x + destination.y + destination.z))
        return NavStatus::fail(NavError::InvalidInput);
    if (!m_crowd) {
        // Kept and asked for when the mesh arrives.
        s->hasDestination = true;
        s->destination = destination;
        s->holding = false;
        return NavStatus::fail(NavError::NotReady);
    }
    // Compares with the last requested point, not the last destination, so slow drift adds up. A
    // target creeping 0.1 per call keeps its path at 0.1 and 0.2 and gets a new request at 0.3. A
    // failed target is always asked for again.
    if (s->hasDestination && s->crowdIndex >= 0 &&
        glm::distance(destination, s->requested) < kRetargetDistance &&
        m_crowd->getAgent(s->crowdIndex)->targetState != DT_CROWDAGENT_TARGET_FAILED) {
        s->destination = destination;
        return NavStatus::success();
    }
    // requestTarget reads the destination from the slot, so it is written before the call and put
    // back if the call fails.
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

NavStatus NavCrowd::resetPath(NavAgentId id)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    // Clearing `holding` as well keeps an old arrival from holding the speed at zero when the next
    // destination comes.
    s->hasDestination = false;
    s->holding = false;
    s->targetFailed = false;
    // An index of 0 or more implies a live crowd, because stop resets every index before freeing
    // it.
    if (s->crowdIndex >= 0)
        m_crowd->resetMoveTarget(s->crowdIndex);
    return NavStatus::success();
}

// The path and destination stay. For an unplaced agent only the flag is stored, and a later
// prepare applies it once the agent is in the crowd.
NavStatus NavCrowd::setStopped(NavAgentId id, bool stopped)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    s->stopped = stopped;
    pushCrowdParams(*s);
    return NavStatus::success();
}

NavStatus NavCrowd::warp(NavAgentId id, const glm::vec3& position)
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
    // Placing made a new Detour agent with no target and full speed, so the destination is
    // requested again and the push below restores a stop.
    if (s->hasDestination)
        requestTarget(*s);
    pushCrowdParams(*s);
    return NavStatus::success();
}

NavStatus NavCrowd::setAgentParams(NavAgentId id, const NavAgentParams& params)
{
    AgentSlot* s = agentSlot(id);
    if (!s)
        return NavStatus::fail(NavError::InvalidHandle);
    s->params = params;
    // Needed for avoidOthers, which the change test in pushCrowdParams does not compare; -1
    // differs from any speed of zero or more.
    s->appliedSpeed = -1.0f; // push everything at the next opportunity
    pushCrowdParams(*s);
    return NavStatus::success();
}

NavAgentParams NavCrowd::agentParams(NavAgentId id) const
{
    const AgentSlot* s = agentSlot(id);
    return s ? s->params : NavAgentParams{};
}

// Runs for every placed agent in each prepare, so it returns early when nothing differs.
void NavCrowd::pushCrowdParams(AgentSlot& slot)
{
    if (slot.crowdIndex < 0 || !m_crowd)
        return;
    // Stopping is a speed of zero: Detour keeps the corridor, the agent brakes
    // at its acceleration, and walks on when the speed comes back.
    const float speed = (slot.stopped || slot.holding) ? 0.0f : slot.params.speed;
    const dtCrowdAgent* ag = m_crowd->getAgent(slot.crowdIndex);
    // Starts from the live parameters so that fields set only in placeAgent keep their values.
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

// Length left along the path, or infinity when there is none to measure, which can never pass for
// an arrival.
float NavCrowd::remainingDistance(const AgentSlot& slot) const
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
    // This flag on the last corner means the corners reach the path's end, so their length is the
    // whole distance.
    if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)
        return pathLength(pos, ag->cornerVerts, ag->ncorners);
    // The end lies beyond the few corners the crowd keeps: walk the corridor.
    float pts[kMaxPathPolys * 3];
    int npts = 0;
    const dtStatus st = m_query->detour()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                  ag->corridor.getPathCount(), pts, nullptr, nullptr, &npts,
                                                  kMaxPathPolys);
    // The corners alone give too short a length, but are the best left when the full walk fails.
    if (dtStatusFailed(st) || npts == 0)
        return pathLength(pos, ag->cornerVerts, ag->ncorners);
    return pathLength(pos, pts, npts);
}

// `measure` is optional because the distance may need a walk of the whole corridor. A stale handle
// gives a default state.
NavAgentState NavCrowd::agentState(NavAgentId id, bool measure) const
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
        // Pending here means waiting for a mesh; an agent left off a mesh that exists is not
        // pending.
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
        // Where the path really ends, which differs from the destination after snapping or when
        // the path is partial.
        st.target = toVec(ag->corridor.getTarget());
        if (measure)
            st.remainingDistance = remainingDistance(*s);
        // Decided in settle, so it changes once per step and not as soon as a destination is set.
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

// The outputs are written only when the result is true.
bool NavCrowd::agentMotion(NavAgentId id, glm::vec3* position, glm::vec3* velocity) const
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

// Agents are placed again before their target is requested, since placing discards any request
// already made.
void NavCrowd::replanAll()
{
    for (AgentSlot& a : m_agents) {
        if (!a.used || a.crowdIndex < 0)
            continue;
        const dtCrowdAgent* ag = m_crowd->getAgent(a.crowdIndex);
        // Standing where a carve went in: step out to the nearest open spot.
        if (!m_query->detour()->isValidPolyRef(ag->corridor.getFirstPoly(), m_crowd->getFilter(0)) ||
            ag->state == DT_CROWDAGENT_STATE_INVALID)
            placeAgent(a, toVec(ag->npos));
        if (a.hasDestination)
            requestTarget(a);
    }
}

void NavCrowd::prepare()
{
    for (AgentSlot& a : m_agents)
        if (a.used && a.crowdIndex >= 0)
            pushCrowdParams(a);
}

void NavCrowd::update(float dt)
{
    if (m_crowd)
        m_crowd->update(dt, nullptr);
}

// Reads positions back and decides who holds. The flag only takes effect when the next prepare
// pushes the speed.
void NavCrowd::settle()
{
    if (!m_crowd)
        return;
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
        // A stopping distance of 0 becomes 0.05, while 2 stays 2.
        const float stopAt = std::max(a.params.stoppingDistance, kArriveDistance);
        // The corners give a lower bound; the full walk is only needed near the end.
        const float bound = pathLength(a.position, ag->cornerVerts, ag->ncorners);
        const bool endInSight = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        // With a stopping distance of 2, an agent holds at 2 or less and lets go only beyond 2.5.
        // If the end is out of sight and the corners alone exceed 2, the costly measurement is
        // skipped.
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

} // namespace rm
