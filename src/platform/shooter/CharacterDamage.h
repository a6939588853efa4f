#pragma once
// The damage handler of a character (enemy, friendly): hit points, the
// side it is on, and its death.
//
// Damage once the hit points are at or below 0 is ignored. The hit that
// takes them there runs the game's hook first, then the framework's death:
// the AI and the navigation agent stop, the body goes limp (its rigid
// bodies, when it has any) or falls over, and it is left lying.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace rm {

class BodyPartDamage;

class CharacterDamage : public Component {
public:
    float hitPoints = 100.0f;
    // On the player's side: enemies shoot it, it shoots enemies.
    bool isFriendly = false;
    // The game's hostage scene this character belongs to (its captor), if any.
    Ref<Component> bs;

    ~CharacterDamage() override;
    void awake() override;

    // `attacker` may be null; `direction` is the push of the blow.
    void applyDamage(float amount, GameObject* attacker = nullptr, const Vec3& direction = Vec3(0.0f));
    bool isDead() const { return m_dead; }
    GameObject* lastAttacker() const { return m_lastAttacker.get(); }
    // Where shots aim: the head part when there is one, else chest height.
    Vec3 aimPoint() const;

    void describe(Describer& d) const override;

private:
    Engine* m_registeredIn = nullptr;  // the CharacterRegistry it joined
    // The head part aimPoint found, valid while the hierarchy is unchanged.
    mutable BodyPartDamage* m_head = nullptr;
    mutable uint64_t m_headVersion = 0;
    bool m_dead = false;
    Ref<GameObject> m_lastAttacker;
    void die(const Vec3& direction);
    static Sequence fall(Engine& engine, Transform& body, Vec3 axis);
};

} // namespace rm
