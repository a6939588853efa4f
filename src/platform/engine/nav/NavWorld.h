#pragma once
// The nav server: one nav mesh, a Detour crowd walking agents over it, and
// obstacles. It knows nothing of GameObjects; components hold handles. This
// class installs meshes and carves obstacles; its questions about the mesh
// are NavQuery's, its agents NavCrowd's.
//
// The mesh is built from a NavMeshSource, either at once (build) or on a
// worker thread while a scene loads (buildAsync, then poll once per frame
// until ready). Agents and obstacles may be added before the mesh is ready;
// they are placed, and destinations applied, when it arrives.
//
// Obstacles come in two kinds. Carving ones are cut into the nav mesh through
// the tile cache (boxes turned about Y, or cylinders, grown by the agent
// radius); the touched tiles are rebuilt at the next step and every agent
// with a destination replans, so paths go round them. Non-carving ones only
// take part in the crowd's local avoidance as a pinned disc, for things that
// move (they can be walked into when they stand in a corridor). Disabled
// obstacles are neither.
//
// step(dt) is the whole simulation; it reads no clock, so the same calls with
// the same steps give the same walk, bit for bit.

#include "platform/engine/nav/NavCrowd.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavQuery.h"
#include "platform/engine/nav/NavTypes.h"

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace rm {

class NavWorld {
public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // --- The mesh -------------------------------------------------------
    // Builds on this thread and installs the result at once.
    NavStatus build(const NavMeshSource& source, const NavBuildSettings& settings = {});
    // Builds on a worker thread; a build already running is left to finish
    // and thrown away.
    void buildAsync(NavMeshSource source, const NavBuildSettings& settings = {});
    // Main thread, once per frame: installs a finished background build.
    // Returns ready().
    bool poll();
    // Blocks until the background build is done and installed.
    NavStatus waitForBuild();
    // Installs a build made elsewhere (a staged one); the status it carries
    // becomes lastBuildStatus(). A failed build leaves the current mesh.
    NavStatus adopt(NavBuildResult result);
    bool ready() const { return m_mesh != nullptr; }
    bool building() const { return m_pending.valid(); }
    NavStatus lastBuildStatus() const { return m_lastBuild; }
    // Drops the mesh (a scene is going away); agents and obstacles stay and
    // wait for the next one.
    void clearMesh();
    const NavMeshData* mesh() const { return m_mesh.get(); }

    // --- Queries --------------------------------------------------------
    static constexpr glm::vec3 defaultSearchExtents = NavQuery::defaultSearchExtents;
    NavPointResult nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents = defaultSearchExtents) const;
    NavPathResult findPath(const glm::vec3& from, const glm::vec3& to) const;
    // True when the mesh passes within `tolerance` (horizontally) of p.
    bool isOnMesh(const glm::vec3& p, float tolerance = 0.05f) const;

    // --- Agents ---------------------------------------------------------
    NavAgentId addAgent(const glm::vec3& position, const NavAgentParams& params = {});
    void removeAgent(NavAgentId id);
    bool valid(NavAgentId id) const;
    NavStatus setAgentParams(NavAgentId id, const NavAgentParams& params);
    NavAgentParams agentParams(NavAgentId id) const;
    // Snaps the destination to the nearest point of the mesh; a destination
    // that cannot be reached gets a path to the closest reachable point.
    NavStatus setDestination(NavAgentId id, const glm::vec3& destination);
    NavStatus resetPath(NavAgentId id);
    // A stopped agent keeps its path and brakes; unstopping walks on.
    NavStatus setStopped(NavAgentId id, bool stopped);
    // Moves the agent to the nearest mesh point of `position`; the
    // destination, if any, is kept and replanned from there.
    NavStatus warp(NavAgentId id, const glm::vec3& position);
    // `measure` walks the path for remainingDistance (left infinite without);
    // the other fields are cheap.
    NavAgentState agentState(NavAgentId id, bool measure = true) const;
    // Position and velocity only, without the path walk agentState does.
    bool agentMotion(NavAgentId id, glm::vec3* position, glm::vec3* velocity) const;
    int agentCount() const;

    // --- Obstacles ------------------------------------------------------
    NavObstacleId addObstacle(const NavObstacleDesc& desc);
    void removeObstacle(NavObstacleId id);
    bool valid(NavObstacleId id) const;
    NavStatus setObstacle(NavObstacleId id, const NavObstacleDesc& desc);
    NavStatus setObstacleEnabled(NavObstacleId id, bool enabled);
    NavObstacleDesc obstacle(NavObstacleId id) const;
    int obstacleCount() const;

    // --- Simulation -----------------------------------------------------
    void step(float dt);
    std::uint64_t tick() const { return m_tick; }

private:
    struct ObstacleSlot;

    void teardownCrowd();
    ObstacleSlot* obstacleSlot(NavObstacleId id);
    const ObstacleSlot* obstacleSlot(NavObstacleId id) const;
    void applyObstacle(ObstacleSlot& slot);
    void withdrawObstacle(ObstacleSlot& slot);
    bool flushTileCache();

    std::unique_ptr<NavMeshData> m_mesh;
    NavQuery m_query;
    NavCrowd m_crowd;
    std::future<NavBuildResult> m_pending;
    std::vector<std::future<NavBuildResult>> m_discarded;
    NavStatus m_lastBuild = NavStatus::fail(NavError::NotReady);

    std::vector<ObstacleSlot> m_obstacles;
    std::vector<std::uint32_t> m_freeObstacles;
    bool m_tilesDirty = false;
    std::uint64_t m_tick = 0;
};

} // namespace rm
