#pragma once
// Value types of the nav server: handles, status, build settings, agent and
// obstacle descriptions, and the agent state read back each tick.
//
// Handles carry a slot index and a generation; a handle whose slot was freed
// and reused reads as stale, never as somebody else's agent. Generation 0 is
// the null handle. Errors come back as values: a NavError of ours and, when
// Detour said no, its raw dtStatus bits beside it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <string_view>

namespace rm {

struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(NavAgentId, NavAgentId) = default;
};

struct NavObstacleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(NavObstacleId, NavObstacleId) = default;
};

enum class NavError {
    None,
    NotReady,        // no nav mesh yet (still building, or never built)
    InvalidHandle,   // null or stale handle
    InvalidInput,    // empty geometry, nonsense settings
    NoNearbyMesh,    // nothing of the nav mesh close enough to the point
    CrowdFull,
    ObstaclesFull,
    BuildFailed,
    QueryFailed,
};

std::string_view navErrorName(NavError e);

struct NavStatus {
    NavError error = NavError::None;
    std::uint32_t detail = 0; // dtStatus bits when Detour reported the fault

    bool ok() const { return error == NavError::None; }
    explicit operator bool() const { return ok(); }
    static NavStatus success() { return {}; }
    static NavStatus fail(NavError e, std::uint32_t detail = 0) { return {e, detail}; }
};

// Recast settings in world units; the defaults suit a man-sized agent on a
// map of a few hundred metres.
struct NavBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f; // degrees
    float regionMinSize = 8.0f;  // cells (side of a square)
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f; // world units
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f; // in cells; below 0.9 no detail samples
    float detailSampleMaxError = 1.0f; // in cell heights
    int tileSize = 48;                 // cells per tile side
    int maxAgents = 512;
    int maxObstacles = 256;
};

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;        // m/s
    float acceleration = 8.0f; // m/s^2
    float stoppingDistance = 0.0f;
    float separationWeight = 2.0f;
    bool avoidOthers = true;
};

enum class NavObstacleShape { Box, Cylinder };

// A box is centre, half extents and a turn about the vertical axis (Detour
// carves boxes turned in Y only). A cylinder uses radius and halfExtents.y.
struct NavObstacleDesc {
    NavObstacleShape shape = NavObstacleShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float yaw = 0.0f; // radians
    bool carve = true;
    bool enabled = true;
};

struct NavAgentState {
    bool onMesh = false;       // placed on the nav mesh
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 desiredVelocity{0.0f};
    bool hasDestination = false; // a destination was set and not cleared
    glm::vec3 destination{0.0f}; // as asked
    glm::vec3 target{0.0f};      // where the path really ends (nearest reachable point)
    bool hasPath = false;
    bool pathPending = false;
    bool pathPartial = false; // the destination cannot be reached; the path ends as close as it gets
    bool pathFailed = false;
    bool stopped = false;
    float remainingDistance = std::numeric_limits<float>::infinity();
    float stoppingDistance = 0.0f;
    // At the end of its path within the stopping distance (the path may be partial).
    bool arrived = false;
};

} // namespace rm
