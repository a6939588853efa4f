/*
 * Ties a game object to one agent in the nav world. Enabling adds the agent and leaving removes
 * it; in between, pushToWorld passes on moves made by others and pullFromWorld writes the agent's
 * position and facing to the transform. m_written, the position last written, is how the two tell
 * a foreign move from their own. Settings are stored in the component first, so they can be
 * changed while it is disabled and are handed over in onEnable.
 */
#include "platform/engine/nav/NavMeshAgent.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavSystem.h"

#include <cmath>

namespace rm {
namespace {
// A hand move smaller than this is float noise from the transform chain.
constexpr float kMovedByHand = 1e-3f;
// Below this speed the facing holds still rather than follow jitter.
constexpr float kTurnSpeed = 0.05f;
} // namespace

NavMeshAgent::~NavMeshAgent() { leaveWorld(); }

void NavMeshAgent::onEnable()
{
    m_nav = engine().service<NavSystem>();
    if (!m_nav) {
        Log::once(LogLevel::Warning, "nav.agent.nosystem", "nav: an agent was enabled with no nav system running");
        return;
    }
    m_nav->attach(this);
    // The agent walks on the mesh while the object sits m_baseOffset above it: an object at height
    // 5 with an offset of 1 has its agent at 4.
    const Vec3 p = transform().position() - Vec3(0.0f, m_baseOffset, 0.0f);
    m_id = m_nav->world().addAgent(p, m_params);
    m_nav->world().setStopped(m_id, m_stopped);
    // A move before the first step (placement in start) counts as a hand move.
    m_written = transform().position();
    m_wrote = true;
}

void NavMeshAgent::onDisable() { leaveWorld(); }

void NavMeshAgent::onDestroy() { leaveWorld(); }

// Reached from disabling, destruction and the destructor; clearing m_nav makes the later calls do
// nothing.
void NavMeshAgent::leaveWorld()
{
    if (!m_nav)
        return;
    m_nav->world().removeAgent(m_id);
    m_nav->detach(this);
    m_nav = nullptr;
    m_id = {};
}

// Unlike leaveWorld, this makes no call into the nav system, so it works when that system is going
// away.
void NavMeshAgent::forgetNav()
{
    m_nav = nullptr;
    m_id = {};
}

void NavMeshAgent::pushParams()
{
    if (m_nav)
        m_nav->world().setAgentParams(m_id, m_params);
}

void NavMeshAgent::setSpeed(float v)
{
    m_params.speed = std::max(v, 0.0f);
    pushParams();
}

void NavMeshAgent::setAcceleration(float v)
{
    m_params.acceleration = std::max(v, 0.0f);
    pushParams();
}

void NavMeshAgent::setStoppingDistance(float v)
{
    m_params.stoppingDistance = std::max(v, 0.0f);
    pushParams();
}

void NavMeshAgent::setRadius(float v)
{
    m_params.radius = std::max(v, 0.01f);
    pushParams();
}

void NavMeshAgent::setHeight(float v)
{
    m_params.height = std::max(v, 0.01f);
    pushParams();
}

bool NavMeshAgent::setDestination(const Vec3& destination)
{
    if (!m_nav) {
        Log::once(LogLevel::Warning, "nav.agent.inactive", "nav: setDestination on an agent that is not enabled");
        return false;
    }
    const NavStatus st = m_nav->world().setDestination(m_id, destination);
    // NotReady counts as accepted, because the crowd keeps the destination and asks for it when a
    // mesh arrives.
    return st.ok() || st.error == NavError::NotReady;
}

Vec3 NavMeshAgent::destination() const { return state().destination; }

void NavMeshAgent::setStopped(bool stopped)
{
    m_stopped = stopped;
    if (m_nav)
        m_nav->world().setStopped(m_id, stopped);
}

void NavMeshAgent::resetPath()
{
    if (m_nav)
        m_nav->world().resetPath(m_id);
}

bool NavMeshAgent::warp(const Vec3& position)
{
    if (!m_nav)
        return false;
    if (!m_nav->world().warp(m_id, position - Vec3(0.0f, m_baseOffset, 0.0f)))
        return false;
    // Moves the object at once and refreshes m_written, so the next pushToWorld does not take the
    // warp for a hand move. A dt of 0 leaves the facing alone.
    pullFromWorld(0.0f);
    return true;
}

NavAgentState NavMeshAgent::state(bool measure) const
{
    return m_nav ? m_nav->world().agentState(m_id, measure) : NavAgentState{};
}

float NavMeshAgent::remainingDistance() const { return state(true).remainingDistance; }
bool NavMeshAgent::hasPath() const { return state().hasPath; }
bool NavMeshAgent::pathPending() const { return state().pathPending; }
bool NavMeshAgent::pathPartial() const { return state().pathPartial; }
bool NavMeshAgent::arrived() const { return state().arrived; }
Vec3 NavMeshAgent::velocity() const { return state().velocity; }
bool NavMeshAgent::isOnNavMesh() const { return state().onMesh; }

// If the warp fails, m_written stays as it was, so the move is tried again on the next call.
void NavMeshAgent::pushToWorld()
{
    if (!m_updatePosition || !m_wrote)
        return;
    const Vec3 p = transform().position();
    // Someone else moved the object since our last write: follow them.
    if (glm::distance(p, m_written) > kMovedByHand)
        warp(p);
}

void NavMeshAgent::pullFromWorld(float dt)
{
    Vec3 pos, vel;
    if (!m_nav || !m_nav->world().agentMotion(m_id, &pos, &vel))
        return;
    Transform& t = transform();
    if (m_updatePosition) {
        t.setPosition(pos + Vec3(0.0f, m_baseOffset, 0.0f));
        // Read back rather than copied, so rounding in the transform chain does not count as a
        // move.
        m_written = t.position();
        m_wrote = true;
    }
    // Height is left out, so the turn follows only the motion across the ground.
    const float flat = std::sqrt(vel.x * vel.x + vel.z * vel.z);
    if (m_updateRotation && flat > kTurnSpeed && dt > 0.0f) {
        const Vec3 f = t.forward();
        const float yaw = glm::degrees(std::atan2(f.x, f.z));
        const float want = glm::degrees(std::atan2(vel.x, vel.z));
        // Limits the turn per call: facing 0 and wanting 90 at 120 degrees per second, a dt of 0.1
        // turns by 12.
        const float turn = std::clamp(deltaAngle(yaw, want), -m_angularSpeed * dt, m_angularSpeed * dt);
        t.setRotation(angleAxis(yaw + turn, kUp));
    }
}

void NavMeshAgent::describe(Describer& d) const
{
    // Fetched once with measuring on, so all fields come from the same moment and the path is
    // walked only once.
    const NavAgentState st = state(true);
    d.beginObject("destination");
    d.field("x", st.destination.x);
    d.field("y", st.destination.y);
    d.field("z", st.destination.z);
    d.endObject();
    d.field("hasDestination", st.hasDestination);
    // JSON has no infinity: -1 stands for "no path to measure".
    d.field("remainingDistance", std::isfinite(st.remainingDistance) ? double(st.remainingDistance) : -1.0);
    d.field("arrived", st.arrived);
    d.field("speed", m_params.speed);
    d.field("velocity", glm::length(st.velocity));
    d.field("hasPath", st.hasPath);
    d.field("pathPending", st.pathPending);
    d.field("isStopped", m_stopped);
    d.field("onNavMesh", st.onMesh);
}

} // namespace rm
