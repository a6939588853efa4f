#pragma once
// The framework player: hit points (100 full), damage and death, and the
// `invisible` flag enemies respect.
//
// Death stops the input, movement, look and weapons, lets the view drop to
// the ground, and only then runs the game's death hook. Whatever death
// switched off comes back when the hit points are set above 0 again (a
// revive), so the game's revive only has to hand back hit points.
//
// The player object carries FpsPlayer beside FpsInput, FpsMotor, FpsLook,
// FpsAim, WeaponSet and WeaponHitHandler; the view (camera) is its child
// named "View" unless `view` is set.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <optional>
#include <vector>

namespace rm {

class FpsPlayer : public Component {
public:
    static constexpr float kFullHitPoints = 100.0f;

    float maxHitPoints = kFullHitPoints;
    bool invisible = false;
    // Takes no damage while set (scripted scenes).
    bool invulnerable = false;
    Ref<GameObject> view;
    float viewHeight = 1.6f;
    float deadViewHeight = 0.3f;

    ~FpsPlayer() override;
    void awake() override;
    void update() override;

    float hitPoints() const { return m_hitPoints; }
    // Setting hit points above 0 on a dead player revives it.
    void setHitPoints(float hp);
    // Ignored while dead or invulnerable.
    void applyDamage(float amount);
    // The same, from a shooter at `from` (world): the HUD shows where hits came from.
    void applyDamage(float amount, const Vec3& from);
    // Hits taken so far, and where the last came from (when it said so).
    int hitsTaken() const { return m_hitsTaken; }
    const std::optional<Vec3>& lastHitFrom() const { return m_lastHitFrom; }
    bool isDead() const { return m_dead; }
    // World velocity over the last frame.
    Vec3 velocity() const { return m_velocity; }
    // Where enemies aim and rays start.
    Vec3 eyePosition() const;
    GameObject* viewObject() const;

    void describe(Describer& d) const override;

private:
    Engine* m_registeredIn = nullptr;  // the CharacterRegistry it joined
    float m_hitPoints = kFullHitPoints;
    bool m_dead = false;
    int m_hitsTaken = 0;
    std::optional<Vec3> m_lastHitFrom;
    Vec3 m_lastPosition{0.0f};
    Vec3 m_velocity{0.0f};
    bool m_havePosition = false;
    std::vector<Ref<Component>> m_disabledByDeath;
    uint64_t m_dropSequence = 0;

    void die();
    void revive();
    static Sequence dropView(Engine& engine, Transform& view, float fromHeight, float toHeight);
};

} // namespace rm
