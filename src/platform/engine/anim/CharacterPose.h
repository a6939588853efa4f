#pragma once
// Procedural pose of a primitive figure, driven by its animator.
//
// Characters made of boxes have no authored skeleton clips, so their pose
// is made here from what the animator says: the current (and next) state's
// tag, or its name when untagged, picks the pose, and parameters shape it.
//   Idle / Move / Walk / Run   breathing, and a walk or run cycle from "speed"
//   Aim                        arms raised onto a gun
//   Fire / Shoot / Attack      aim plus a recoil that dies out over the state
//   Crouch                     knees bent, hips lowered (also the bool "crouch")
//   Hit                        a flinch over the state
//   Death / Die / Dead         a fall backwards over the state, then lying
// The bool "aim" also raises the arms. Cross-fades blend the poses.
// After the animator's IK pass the hands and feet are bent onto their goals
// with a two-bone solver and the head turns to the look-at point.
//
// The animator calls `pose` and `solveIk`; this component has no update of
// its own and must sit on the animator's object.

#include "platform/engine/anim/FigureRig.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

#include <array>
#include <string>

namespace rm {

class Animator;

class CharacterPose : public Component {
public:
    // Empty: bound by bone names below this object at start.
    FigureRig rig;
    std::string speedParameter = "speed";
    std::string crouchParameter = "crouch";
    std::string aimParameter = "aim";
    float walkSpeed = 1.5f;    // m/s of a full walking stride
    float runSpeed = 4.0f;     // m/s of a full run
    float strideLength = 1.4f; // metres per cycle of two steps
    float breathRate = 0.3f;   // breaths per second
    float overlayRate = 6.0f;  // how fast the aim and crouch bools blend in, per second
    bool handIk = true;
    bool footIk = true;
    bool lookAtIk = true;

    void start() override;
    void describe(Describer& d) const override;

    // Called by the animator.
    void pose(const Animator& animator, float dt);
    void solveIk(const Animator& animator);

    float cyclePhase() const { return m_phase; }
    // The blend weights of the last pose, 0..1.
    float aimWeight() const { return m_lastAim; }
    float crouchWeight() const { return m_lastCrouch; }
    float deathWeight() const { return m_lastDeath; }

private:
    struct Rest {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool valid = false;
    };

    bool bind();

    std::array<Rest, FigureRig::kBoneCount> m_rest{};
    bool m_bound = false;
    float m_phase = 0.0f;
    float m_breath = 0.0f;
    float m_aimParam = 0.0f;
    float m_crouchParam = 0.0f;
    float m_lastAim = 0.0f;
    float m_lastCrouch = 0.0f;
    float m_lastDeath = 0.0f;
};

} // namespace rm
