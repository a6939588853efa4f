/*
 * Mirrors a component's shape and transform into the nav world as one obstacle. Enabling finds the
 * nav system and adds or updates the obstacle, each push compares the current placement with the
 * last one applied, and disabling only switches it off. m_applied is the shared baseline: apply
 * writes it and pushToWorld measures against it. A null m_nav means there is no link, and the
 * methods that talk to the world check for it first.
 */
#include "platform/engine/nav/NavMeshObstacle.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavSystem.h"

#include <cmath>

namespace rm {
namespace {
constexpr float kTurnThreshold = glm::radians(1.0f);
} // namespace

NavMeshObstacle::~NavMeshObstacle()
{
    // Does work only if onDestroy has not run, since that clears m_nav.
    if (m_nav) {
        m_nav->world().removeObstacle(m_id);
        m_nav->detach(this);
    }
}

NavObstacleDesc NavMeshObstacle::worldDesc(bool enabled) const
{
    const Transform& t = transform();
    // Taken as absolute so a mirrored object does not produce negative extents.
    const Vec3 scale = glm::abs(t.lossyScale());
    NavObstacleDesc d;
    d.shape = m_shape;
    d.center = t.transformPoint(m_center);
    d.carve = m_carve;
    d.enabled = enabled;
    const Vec3 f = t.forward();
    // Heading from the forward vector: +z gives 0, +x gives 90 degrees. Pitch and roll are
    // dropped.
    d.yaw = std::atan2(f.x, f.z);
    if (m_shape == NavObstacleShape::Box) {
        d.halfExtents = 0.5f * glm::abs(m_size) * scale;
    } else {
        // The wider horizontal scale wins, because the cylinder stays round: radius 0.5 at scale x
        // 1, z 3 becomes 1.5.
        d.radius = std::abs(m_radius) * std::max(scale.x, scale.z);
        d.halfExtents = Vec3(d.radius, 0.5f * std::abs(m_height) * scale.y, d.radius);
    }
    return d;
}

void NavMeshObstacle::apply()
{
    if (!m_nav)
        return;
    m_applied = worldDesc(true);
    // A live id is updated in place; otherwise a new obstacle is added and its id kept.
    if (m_nav->world().valid(m_id))
        m_nav->world().setObstacle(m_id, m_applied);
    else
        m_id = m_nav->world().addObstacle(m_applied);
}

void NavMeshObstacle::onEnable()
{
    if (!m_nav) {
        m_nav = engine().service<NavSystem>();
        if (!m_nav) {
            Log::once(LogLevel::Warning, "nav.obstacle.nosystem", "nav: an obstacle was enabled with no nav system running");
            return;
        }
        m_nav->attach(this);
    }
    // A carving obstacle riding on a walking agent cuts the mesh from under
    // it; the horse switches its obstacle off while it gallops.
    if (m_carve)
        if (auto* agent = gameObject().getComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled())
            Log::once(LogLevel::Warning, "nav.obstacle.onagent",
                      "nav: a carving obstacle and an agent are both on '" + gameObject().name() + "'");
    apply();
}

void NavMeshObstacle::onDisable()
{
    // Kept in the world, switched off, so enabling again is cheap.
    if (m_nav)
        m_nav->world().setObstacleEnabled(m_id, false);
    // Stops pushToWorld from applying, and so re-enabling, the obstacle until onEnable does.
    m_applied.enabled = false;
}

void NavMeshObstacle::onDestroy()
{
    if (!m_nav)
        return;
    m_nav->world().removeObstacle(m_id);
    m_nav->detach(this);
    m_nav = nullptr;
    m_id = {};
}

// Makes no call into the world, and a later onEnable looks the service up afresh.
void NavMeshObstacle::forgetNav()
{
    m_nav = nullptr;
    m_id = {};
}

void NavMeshObstacle::pushToWorld()
{
    if (!m_nav || !m_applied.enabled)
        return;
    const NavObstacleDesc now = worldDesc(true);
    // Measured from the last applied placement, so slow drift adds up: at 0.04 a step with a 0.1
    // threshold, the third step applies.
    const bool moved = glm::distance(now.center, m_applied.center) > m_moveThreshold ||
                       std::abs(deltaAngle(glm::degrees(now.yaw), glm::degrees(m_applied.yaw))) >
                           glm::degrees(kTurnThreshold) ||
                       glm::distance(now.halfExtents, m_applied.halfExtents) > 1e-3f;
    if (moved)
        apply();
}

bool NavMeshObstacle::blocking() const
{
    return m_nav && m_nav->world().valid(m_id) && m_nav->world().obstacle(m_id).enabled && m_nav->ready();
}

NavObstacleDesc NavMeshObstacle::desc() const { return m_applied; }

// While inactive, the setters only store the value; onEnable applies it later.
void NavMeshObstacle::setShape(NavObstacleShape s) { m_shape = s; if (isActiveAndEnabled()) apply(); }
void NavMeshObstacle::setCenter(const Vec3& c) { m_center = c; if (isActiveAndEnabled()) apply(); }
void NavMeshObstacle::setSize(const Vec3& s) { m_size = s; if (isActiveAndEnabled()) apply(); }
void NavMeshObstacle::setRadius(float r) { m_radius = r; if (isActiveAndEnabled()) apply(); }
void NavMeshObstacle::setHeight(float h) { m_height = h; if (isActiveAndEnabled()) apply(); }
void NavMeshObstacle::setCarving(bool carve) { m_carve = carve; if (isActiveAndEnabled()) apply(); }

void NavMeshObstacle::describe(Describer& d) const
{
    d.field("enabled", isActiveAndEnabled());
    d.field("blocking", blocking());
    d.field("carving", m_carve);
    d.field("shape", m_shape == NavObstacleShape::Box ? "box" : "cylinder");
}

} // namespace rm
