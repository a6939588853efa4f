/*
 * Drives one object's animation each late update: the state machine is advanced and sampled, the
 * blended offsets go onto the object, and pose components and IK handlers then work on the result.
 * The order inside evaluate matters, because later stages build on what earlier ones left behind.
 * Goal and look-at weights are clamped when set and stay in the component until they are set
 * again.
 */
#include "platform/engine/anim/Animator.h"

#include "platform/engine/anim/CharacterPose.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

#include <algorithm>

namespace rm {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    m_machine.setController(std::move(controller));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    m_machine.setController(std::move(controller));
}

void Animator::awake() {
    // The machine puts this path into its warnings, which tells apart the objects that share a
    // controller.
    m_machine.setOwnerName(gameObject().path());
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    m_goals[index(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    m_goals[index(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    m_lookAt.weight = std::clamp(weight, 0.0f, 1.0f);
    m_lookAt.bodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
    m_lookAt.headWeight = std::clamp(headWeight, 0.0f, 1.0f);
    m_lookAt.eyesWeight = std::clamp(eyesWeight, 0.0f, 1.0f);
    m_lookAt.clampWeight = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::evaluate(float dt) {
    GameObject& self = gameObject();
    m_machine.advance(dt);
    m_machine.sample(m_blend);
    m_applied.apply(self, m_blend);
    // Copied before sending, since a message handler that calls setController or evaluate clears
    // the machine's own list while this loop runs.
    const std::vector<std::string> fired = m_machine.firedEvents();
    for (const auto& message : fired)
        self.sendMessage(message);

    const std::vector<CharacterPose*> posers = self.getComponents<CharacterPose>();
    for (CharacterPose* p : posers)
        if (p->isActiveAndEnabled())
            p->pose(*this, dt);

    // Snapshot: a handler may add components.
    const std::vector<Component*> listeners = self.getComponents<Component>();
    for (int layer = 0; layer < m_machine.layerCount(); ++layer) {
        if (!m_machine.layerIkPass(layer))
            continue;
        // Handlers can destroy or disable components as they run, so each one is checked just
        // before its call.
        for (Component* c : listeners)
            if (c != this && !c->isDestroyed() && c->isActiveAndEnabled())
                c->onAnimatorIK(layer);
    }

    // A second pass is needed because the handlers above set the goals; solving in the first loop
    // would use the previous frame's goals.
    for (CharacterPose* p : posers)
        if (!p->isDestroyed() && p->isActiveAndEnabled())
            p->solveIk(*this);
}

void Animator::lateUpdate() {
    evaluate(engine().time().deltaTime());
}

void Animator::describe(Describer& d) const {
    d.field("speed", m_machine.speed());
    d.beginArray("layers");
    for (int i = 0; i < m_machine.layerCount(); ++i) {
        d.beginObject("");
        d.field("state", std::string_view(m_machine.currentStateName(i)));
        d.field("normalizedTime", m_machine.normalizedTime(i));
        if (m_machine.isInTransition(i))
            d.field("next", std::string_view(m_machine.nextStateName(i)));
        d.endObject();
    }
    d.endArray();
    d.beginObject("parameters");
    for (const auto& p : m_machine.parameters()) {
        switch (p.type) {
            case AnimatorParameterType::Float:
                d.field(p.name, p.floatValue);
                break;
            case AnimatorParameterType::Int:
                d.field(p.name, p.intValue);
                break;
            // Bool and trigger parameters both keep their value in boolValue.
            default:
                d.field(p.name, p.boolValue);
                break;
        }
    }
    d.endObject();
}

} // namespace rm
