/*
 * Forwards four animator calls to the Animator component of a given object. The component is
 * looked up again on each call, so no animator pointer is kept here between calls.
 */
#include "game/missions/MissionAnimation.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace {
// Null for a null object as well as for one without an Animator, so callers need one test.
rm::Animator* animatorOf(rm::GameObject* o) { return o ? o->getComponent<rm::Animator>() : nullptr; }
}  // namespace

void MissionAnimation::play(rm::GameObject* object, const std::string& state, int layer, float normalizedTime) {
    if (rm::Animator* a = animatorOf(object)) a->play(state, layer, normalizedTime);
}

void MissionAnimation::setTrigger(rm::GameObject* object, const std::string& name) {
    if (rm::Animator* a = animatorOf(object)) a->setTrigger(name);
}

void MissionAnimation::setInteger(rm::GameObject* object, const std::string& name, int value) {
    if (rm::Animator* a = animatorOf(object)) a->setInteger(name, value);
}

void MissionAnimation::setEnabled(rm::GameObject* object, bool enabled) {
    if (rm::Animator* a = animatorOf(object)) a->setEnabled(enabled);
}
