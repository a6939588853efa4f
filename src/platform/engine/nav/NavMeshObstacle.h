#pragma once
// Something agents must go round: a box or an upright cylinder on this
// GameObject, carved into the nav mesh (carve, the default) or only steered
// round by the crowd (carve off, for things that keep moving).
//
// Disabling the component lifts the obstacle: agents walk through its place
// and replan as if it were never there. Moving or turning the object moves
// the obstacle at the next fixed step once it has shifted by moveThreshold;
// carving follows the turn about the vertical axis only.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/nav/NavTypes.h"

namespace rm {

class NavSystem;

class NavMeshObstacle : public Component {
public:
    NavMeshObstacle() = default;
    ~NavMeshObstacle() override;

    NavObstacleShape shape() const { return m_shape; }
    void setShape(NavObstacleShape s);
    Vec3 center() const { return m_center; } // local to the object
    void setCenter(const Vec3& c);
    Vec3 size() const { return m_size; }     // box, full size, local
    void setSize(const Vec3& s);
    float radius() const { return m_radius; } // cylinder
    void setRadius(float r);
    float height() const { return m_height; } // cylinder
    void setHeight(float h);
    bool carving() const { return m_carve; }
    void setCarving(bool carve);
    float moveThreshold() const { return m_moveThreshold; }
    void setMoveThreshold(float v) { m_moveThreshold = std::max(v, 0.0f); }

    // Blocking agents right now: enabled, active and known to the nav world.
    bool blocking() const;
    // The world-space description last handed to the nav world.
    NavObstacleDesc desc() const;
    NavObstacleId id() const { return m_id; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(Describer& d) const override;

private:
    friend class NavSystem;
    void pushToWorld();
    void forgetNav();
    void apply();
    NavObstacleDesc worldDesc(bool enabled) const;

    NavSystem* m_nav = nullptr;
    NavObstacleId m_id;
    NavObstacleShape m_shape = NavObstacleShape::Box;
    Vec3 m_center{0.0f};
    Vec3 m_size{1.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    bool m_carve = true;
    float m_moveThreshold = 0.1f;
    NavObstacleDesc m_applied;
};

} // namespace rm
