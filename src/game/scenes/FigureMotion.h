#pragma once
// Brings a primitive figure to life from what its character does: legs and
// arms swing with the speed it moves at, the gun arm comes up while it
// fights, and each shot kicks the arm and lights a flash at the muzzle.
// Sits on the figure's root, a child of the character object; it only
// reads the game objects above it and turns its own bones.

#include "platform/engine/anim/FigureRig.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class CharacterDamage;
class EnemyAI;
class Light;
} // namespace rm

class FigureMotion : public rm::Component {
public:
    // Where a flash shows when the character fires (a child of the gun hand).
    rm::Ref<rm::GameObject> flash;
    rm::Ref<rm::Light> flashLight;
    float strideLength = 1.4f;  // metres per cycle of two steps

    void start() override;
    void update() override;
    void describe(rm::Describer& d) const override;

    float speed() const { return m_speed; }
    float aimWeight() const { return m_aim; }

private:
    rm::FigureRig m_rig;
    rm::Ref<rm::EnemyAI> m_ai;
    rm::Ref<rm::CharacterDamage> m_damage;
    rm::Vec3 m_last{0.0f};
    float m_speed = 0.0f;
    float m_phase = 0.0f;
    float m_aim = 0.0f;
    float m_kick = 0.0f;
    float m_flashLeft = 0.0f;
    int m_shots = 0;
    bool m_started = false;
};
