#pragma once
// The nav layer in the frame loop: owns the NavWorld, stages background
// builds for scenes, and ticks the crowd at the fixed step.
//
// Frame order: onFrameBegin polls a staged build (once per frame); each
// fixed step pushes moved obstacles and hand-moved agents into the world,
// steps the crowd by the fixed dt, and writes agent poses back to their
// transforms. Nothing here reads a clock.
//
// A scene builder hands its static geometry to buildAsync(source, settings,
// &scene) and waits in a polling build step on builtFor(&scene); the mesh
// goes live when that scene does, so the scene still playing keeps its own
// until then. Registers itself as a system and as the NavSystem service of
// its engine, which must outlive it.

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/nav/NavWorld.h"

#include <future>
#include <memory>
#include <vector>

namespace rm {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;
class Scene;

class NavSystem : public EngineSystem {
public:
    explicit NavSystem(Engine& engine);
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    NavWorld& world() { return m_world; }
    const NavWorld& world() const { return m_world; }

    // On a worker thread. The result goes live once built and `scene` is the
    // active scene (at the next frame when scene is null). A newer request
    // replaces an older one.
    void buildAsync(NavMeshSource source, const NavBuildSettings& settings = {}, const Scene* scene = nullptr);
    // On this thread, live at once.
    NavStatus build(const NavMeshSource& source, const NavBuildSettings& settings = {}, const Scene* scene = nullptr);
    bool building() const { return m_staged.valid(); }
    // The mesh of `scene` is built: live, or waiting for the scene to go live.
    bool builtFor(const Scene* scene) const;
    bool ready() const { return m_world.ready(); }

    void onFrameBegin(Engine& engine) override;
    void onFixedStep(Engine& engine, float dt) override;
    void onSceneLoaded(Engine& engine, Scene& scene) override;
    void onSceneUnloading(Engine& engine, Scene& scene) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void attach(NavMeshAgent* agent);
    void detach(NavMeshAgent* agent);
    void attach(NavMeshObstacle* obstacle);
    void detach(NavMeshObstacle* obstacle);
    void adoptStaged();
    bool stagedDone() const;

    Engine& m_engine;
    NavWorld m_world;
    std::future<NavBuildResult> m_staged;
    std::unique_ptr<NavBuildResult> m_stagedResult;
    const Scene* m_stagedScene = nullptr;
    std::vector<std::future<NavBuildResult>> m_discarded;
    const Scene* m_meshScene = nullptr;
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshObstacle*> m_obstacles;
};

} // namespace rm
