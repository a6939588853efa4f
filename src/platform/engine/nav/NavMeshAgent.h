#pragma once
// A GameObject that walks the nav mesh: the component face of one crowd
// agent of the NavSystem's world.
//
// Each fixed step the crowd moves the agent and this writes the new
// position (plus baseOffset) to the transform, turning it to face along its
// velocity at no more than angularSpeed degrees a second. Moving the
// transform by hand (a revive, a teleport) warps the agent there and keeps
// its destination. Disabling the component takes the agent out of the crowd
// and forgets its path.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/nav/NavTypes.h"

namespace rm {

class NavSystem;

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Settings; changes reach the crowd at once.
    float speed() const { return m_params.speed; }
    void setSpeed(float v);
    float acceleration() const { return m_params.acceleration; }
    void setAcceleration(float v);
    float angularSpeed() const { return m_angularSpeed; } // degrees per second
    void setAngularSpeed(float v) { m_angularSpeed = v; }
    float stoppingDistance() const { return m_params.stoppingDistance; }
    void setStoppingDistance(float v);
    float radius() const { return m_params.radius; }
    void setRadius(float v);
    float height() const { return m_params.height; }
    void setHeight(float v);
    float baseOffset() const { return m_baseOffset; } // transform height above the mesh
    void setBaseOffset(float v) { m_baseOffset = v; }
    bool updatePosition() const { return m_updatePosition; }
    void setUpdatePosition(bool v) { m_updatePosition = v; }
    bool updateRotation() const { return m_updateRotation; }
    void setUpdateRotation(bool v) { m_updateRotation = v; }

    // False when the agent is not enabled or no nav mesh lies near the
    // point; a mesh still building takes the destination when it arrives.
    bool setDestination(const Vec3& destination);
    Vec3 destination() const;
    bool isStopped() const { return m_stopped; }
    void setStopped(bool stopped);
    void resetPath();
    bool warp(const Vec3& position);

    // Along the path to its end; infinity while there is no path.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool pathPartial() const;
    // At the end of the path, within the stopping distance.
    bool arrived() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const;
    NavAgentState state(bool measure = false) const;
    NavAgentId id() const { return m_id; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(Describer& d) const override;

private:
    friend class NavSystem;
    void pushToWorld();
    void pullFromWorld(float dt);
    void forgetNav();
    void pushParams();
    void leaveWorld();

    NavSystem* m_nav = nullptr;
    NavAgentId m_id;
    NavAgentParams m_params;
    float m_angularSpeed = 120.0f;
    float m_baseOffset = 0.0f;
    bool m_updatePosition = true;
    bool m_updateRotation = true;
    bool m_stopped = false;
    bool m_wrote = false;
    Vec3 m_written{0.0f};
};

} // namespace rm
