/*
 * Runs mesh builds on worker threads and installs each result in the NavWorld once its scene is
 * active, then drives agents and obstacles through every fixed step. A build passes from the
 * future m_staged to m_stagedResult and on into the world, while m_stagedScene and m_meshScene
 * record which scene the waiting and the live mesh belong to. Replaced builds are parked in
 * m_discarded until their workers finish.
 */
#include "platform/engine/nav/NavSystem.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <chrono>

namespace rm {

NavSystem::NavSystem(Engine& engine) : m_engine(engine)
{
    m_engine.addSystem(this);
    m_engine.setService<NavSystem>(this);
}

NavSystem::~NavSystem()
{
    // Components outliving us (engine teardown order) must not call back.
    for (NavMeshAgent* a : m_agents)
        a->forgetNav();
    for (NavMeshObstacle* o : m_obstacles)
        o->forgetNav();
    // Another NavSystem may have taken over the service entry; only our own is cleared.
    if (m_engine.service<NavSystem>() == this)
        m_engine.setService<NavSystem>(nullptr);
    m_engine.removeSystem(this);
    if (m_staged.valid())
        m_staged.wait();
}

void NavSystem::buildAsync(NavMeshSource source, const NavBuildSettings& settings, const Scene* scene)
{
    // Assigning over a running std::async future would block until its worker ended, so the old
    // one is parked instead.
    if (m_staged.valid())
        m_discarded.push_back(std::move(m_staged));
    m_stagedResult.reset();
    m_stagedScene = scene;
    m_staged = std::async(std::launch::async, [src = std::move(source), settings] {
        return NavMeshBuilder::build(src, settings);
    });
}

NavStatus NavSystem::build(const NavMeshSource& source, const NavBuildSettings& settings, const Scene* scene)
{
    if (m_staged.valid())
        m_discarded.push_back(std::move(m_staged));
    m_stagedResult.reset();
    const NavStatus st = m_world.adopt(NavMeshBuilder::build(source, settings));
    // A failed build leaves the old mesh's scene on record.
    if (st)
        m_meshScene = scene;
    return st;
}

bool NavSystem::stagedDone() const
{
    // Done means the worker has finished, whatever its status says.
    return m_stagedResult ||
           (m_staged.valid() && m_staged.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

bool NavSystem::builtFor(const Scene* scene) const
{
    if (m_stagedScene == scene && stagedDone())
        return true;
    // The live mesh counts only while no newer build is running or waiting.
    return m_world.ready() && m_meshScene == scene && !m_staged.valid() && !m_stagedResult;
}

void NavSystem::adoptStaged()
{
    // get() empties the future, so the result is kept in m_stagedResult for as many frames as its
    // scene takes to become active.
    if (!m_stagedResult && m_staged.valid() &&
        m_staged.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_stagedResult = std::make_unique<NavBuildResult>(m_staged.get());
    if (!m_stagedResult)
        return;
    // A mesh for a scene still loading waits for it to go live.
    if (m_stagedScene && m_stagedScene != m_engine.scenes().activeScene())
        return;
    const NavStatus st = m_world.adopt(std::move(*m_stagedResult));
    m_stagedResult.reset();
    if (st)
        m_meshScene = m_stagedScene;
    m_stagedScene = nullptr;
}

void NavSystem::onFrameBegin(Engine&)
{
    // Only finished futures are erased, so their destructors cannot stall the frame.
    std::erase_if(m_discarded, [](std::future<NavBuildResult>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    adoptStaged();
    m_world.poll();
}

void NavSystem::onFixedStep(Engine&, float dt)
{
    // Both pushes come before the step, which rebuilds the changed tiles and replans before it
    // moves the crowd; poses are read only afterwards.
    for (NavMeshObstacle* o : m_obstacles)
        o->pushToWorld();
    for (NavMeshAgent* a : m_agents)
        a->pushToWorld();
    m_world.step(dt);
    for (NavMeshAgent* a : m_agents)
        a->pullFromWorld(dt);
}

void NavSystem::onSceneLoaded(Engine&, Scene&)
{
    adoptStaged();
}

void NavSystem::onSceneUnloading(Engine&, Scene& scene)
{
    // A mesh built with a null scene belongs to none and outlives scene unloads.
    if (m_meshScene == &scene) {
        m_world.clearMesh();
        m_meshScene = nullptr;
    }
    // A build for a scene that goes away (a cancelled load) is dropped.
    if (m_stagedScene == &scene) {
        if (m_staged.valid())
            m_discarded.push_back(std::move(m_staged));
        m_stagedResult.reset();
        m_stagedScene = nullptr;
    }
}

void NavSystem::attach(NavMeshAgent* agent)
{
    // A second attach is ignored, so an agent is pushed and pulled once per step.
    if (std::find(m_agents.begin(), m_agents.end(), agent) == m_agents.end())
        m_agents.push_back(agent);
}

void NavSystem::detach(NavMeshAgent* agent)
{
    std::erase(m_agents, agent);
}

void NavSystem::attach(NavMeshObstacle* obstacle)
{
    if (std::find(m_obstacles.begin(), m_obstacles.end(), obstacle) == m_obstacles.end())
        m_obstacles.push_back(obstacle);
}

void NavSystem::detach(NavMeshObstacle* obstacle)
{
    std::erase(m_obstacles, obstacle);
}

} // namespace rm
