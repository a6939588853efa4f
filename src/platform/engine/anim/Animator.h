#pragma once
// The animator component: parameters, layered states and the IK pass.
//
// Each late update (while enabled) the animator
//   1. advances its states and takes transitions (AnimatorMachine),
//   2. lays the state clips' offsets on its object and the named children,
//      and sends the clips' event messages to its object,
//   3. lets a CharacterPose on its object pose the figure from the states,
//   4. calls onAnimatorIK(layer) on every component of its object, for each
//      layer with an IK pass, where they set hand and foot goals and look-at,
//   5. lets the CharacterPose bend the limbs to those goals.
// Goals and their weights persist between frames, as scripts expect. A
// disabled animator holds its pose: no state time passes, no IK pass runs.

#include "platform/engine/anim/AnimatorMachine.h"
#include "platform/engine/anim/OffsetApplier.h"
#include "platform/engine/core/Component.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Component {
public:
    struct IkGoal {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct LookAt {
        Vec3 position{0.0f};
        float weight = 0.0f;
        float bodyWeight = 0.0f;
        float headWeight = 1.0f;
        float eyesWeight = 0.0f; // kept for scripts; primitive figures have no eyes
        float clampWeight = 0.5f;
    };

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_machine.controller(); }

    // Parameters.
    void setFloat(std::string_view name, float value) { m_machine.setFloat(name, value); }
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        m_machine.setFloat(name, value, dampTime, deltaTime);
    }
    float getFloat(std::string_view name) const { return m_machine.getFloat(name); }
    void setInteger(std::string_view name, int value) { m_machine.setInteger(name, value); }
    int getInteger(std::string_view name) const { return m_machine.getInteger(name); }
    void setBool(std::string_view name, bool value) { m_machine.setBool(name, value); }
    bool getBool(std::string_view name) const { return m_machine.getBool(name); }
    void setTrigger(std::string_view name) { m_machine.setTrigger(name); }
    void resetTrigger(std::string_view name) { m_machine.resetTrigger(name); }
    bool hasParameter(std::string_view name) const { return m_machine.hasParameter(name); }

    // States.
    bool play(std::string_view state, int layer = 0, float normalizedTime = 0.0f) {
        return m_machine.play(state, layer, normalizedTime);
    }
    bool crossFade(std::string_view state, float duration, int layer = 0, float normalizedTime = 0.0f) {
        return m_machine.crossFade(state, duration, layer, normalizedTime);
    }
    const std::string& currentStateName(int layer = 0) const { return m_machine.currentStateName(layer); }
    const std::string& currentStateTag(int layer = 0) const { return m_machine.currentStateTag(layer); }
    float normalizedTime(int layer = 0) const { return m_machine.normalizedTime(layer); }
    float stateLength(int layer = 0) const { return m_machine.stateLength(layer); }
    float stateSpeed(int layer = 0) const { return m_machine.stateSpeed(layer); }
    bool isInTransition(int layer = 0) const { return m_machine.isInTransition(layer); }
    const std::string& nextStateName(int layer = 0) const { return m_machine.nextStateName(layer); }
    int layerCount() const { return m_machine.layerCount(); }
    float layerWeight(int layer) const { return m_machine.layerWeight(layer); }
    void setLayerWeight(int layer, float weight) { m_machine.setLayerWeight(layer, weight); }

    float speed() const { return m_machine.speed(); }
    void setSpeed(float s) { m_machine.setSpeed(s); }

    // Inverse kinematics goals, usually set from onAnimatorIK.
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKPosition(AvatarIKGoal goal, const Vec3& position) { m_goals[index(goal)].position = position; }
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    void setIKRotation(AvatarIKGoal goal, const Quat& rotation) { m_goals[index(goal)].rotation = rotation; }
    float getIKPositionWeight(AvatarIKGoal goal) const { return m_goals[index(goal)].positionWeight; }
    Vec3 getIKPosition(AvatarIKGoal goal) const { return m_goals[index(goal)].position; }
    float getIKRotationWeight(AvatarIKGoal goal) const { return m_goals[index(goal)].rotationWeight; }
    Quat getIKRotation(AvatarIKGoal goal) const { return m_goals[index(goal)].rotation; }
    const IkGoal& ikGoal(AvatarIKGoal goal) const { return m_goals[index(goal)]; }

    void setLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    void setLookAtPosition(const Vec3& position) { m_lookAt.position = position; }
    const LookAt& lookAt() const { return m_lookAt; }

    // A state clip's vector track value.
    Vec3 animatedVector(std::string_view name, Vec3 def = Vec3(0.0f)) const { return m_applied.vector(name, def); }
    const AnimatorMachine& machine() const { return m_machine; }
    // Parameters as seen by pose code: speed, crouch, aim and so on.
    const std::vector<AnimatorMachine::Parameter>& parameters() const { return m_machine.parameters(); }

    // One whole animator step of `dt` seconds; the late update calls it with the game delta.
    void evaluate(float dt);

    void awake() override;
    void lateUpdate() override;
    void describe(Describer& d) const override;

private:
    static size_t index(AvatarIKGoal goal) { return size_t(goal) & 3u; }

    AnimatorMachine m_machine;
    OffsetApplier m_applied;
    OffsetBlend m_blend;
    std::array<IkGoal, 4> m_goals{};
    LookAt m_lookAt;
};

} // namespace rm
