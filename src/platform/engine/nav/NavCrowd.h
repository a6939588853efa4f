#pragma once
// The agents of the nav world and the Detour crowd that walks them.
//
// Agents may be added before there is a mesh: they keep their position and
// destination and are placed when the crowd starts on the next one. When the
// mesh goes, the crowd stops and every agent keeps where it stood. A
// destination is snapped to the mesh; one that cannot be reached gets a path
// to the closest reachable point. Arrival is the stopping distance reached
// along the path (not as the crow flies), held with a margin so an agent at
// the edge does not shuffle.
//
// The world steps it in a fixed order: prepare (speeds and sizes pushed to
// the crowd), update, then settle (positions read back, arrivals decided).

#include "platform/engine/nav/NavQuery.h"
#include "platform/engine/nav/NavTypes.h"

#include <cstdint>
#include <vector>

class dtCrowd;

namespace rm {

class NavMeshData;

class NavCrowd {
public:
    NavCrowd() = default;
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Sets up the crowd on `mesh`; false when out of memory. The agents are
    // placed by placeAll, once the mesh's obstacles are in.
    bool start(const NavQuery& query, const NavMeshData& mesh);
    void placeAll();
    void stop();
    // Null while stopped; the world pins its non-carving obstacles in it.
    dtCrowd* detour() const { return m_crowd; }

    NavAgentId addAgent(const glm::vec3& position, const NavAgentParams& params);
    void removeAgent(NavAgentId id);
    bool valid(NavAgentId id) const;
    NavStatus setAgentParams(NavAgentId id, const NavAgentParams& params);
    NavAgentParams agentParams(NavAgentId id) const;
    NavStatus setDestination(NavAgentId id, const glm::vec3& destination);
    NavStatus resetPath(NavAgentId id);
    NavStatus setStopped(NavAgentId id, bool stopped);
    NavStatus warp(NavAgentId id, const glm::vec3& position);
    NavAgentState agentState(NavAgentId id, bool measure) const;
    bool agentMotion(NavAgentId id, glm::vec3* position, glm::vec3* velocity) const;
    int agentCount() const;

    // After carves changed the mesh: agents standing in one step out, every
    // agent with a destination asks again.
    void replanAll();
    void prepare();
    void update(float dt);
    void settle();

private:
    struct AgentSlot {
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

    AgentSlot* agentSlot(NavAgentId id);
    const AgentSlot* agentSlot(NavAgentId id) const;
    bool placeAgent(AgentSlot& slot, const glm::vec3& position);
    void unplaceAgent(AgentSlot& slot);
    NavStatus requestTarget(AgentSlot& slot);
    void pushCrowdParams(AgentSlot& slot);
    float remainingDistance(const AgentSlot& slot) const;

    const NavQuery* m_query = nullptr;
    dtCrowd* m_crowd = nullptr;
    float m_maxRadius = 1.0f; // the largest agent the crowd was made for
    std::vector<AgentSlot> m_agents;
    std::vector<std::uint32_t> m_freeAgents;
};

} // namespace rm
