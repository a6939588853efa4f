/*
 * Sets the animator's hand goals from two target objects on each inverse-kinematics callback, or
 * clears their weights when switched off.
 */
#include "game/player/IKanimator.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

namespace {
// Reads the target's position and rotation anew at each call, so the hand follows a moving grip.
void pin(rm::Animator& a, rm::AvatarIKGoal goal, rm::GameObject& target) {
    a.setIKPositionWeight(goal, 1.0f);
    a.setIKRotationWeight(goal, 1.0f);
    a.setIKPosition(goal, target.transform().position());
    a.setIKRotation(goal, target.transform().rotation());
}
void release(rm::Animator& a, rm::AvatarIKGoal goal) {
    a.setIKPositionWeight(goal, 0.0f);
    a.setIKRotationWeight(goal, 0.0f);
}
} // namespace

void IKanimator::start() {
    // An animator assigned beforehand is kept; otherwise the one on this object is used.
    if (!animator) animator = gameObject().getComponent<rm::Animator>();
}

void IKanimator::onAnimatorIK(int) {
    rm::Animator* a = animator.get();
    if (!a) return;
    // Weights are zeroed explicitly, because skipping the calls would leave the last pinned values
    // in force.
    if (!ikActive) {
        release(*a, rm::AvatarIKGoal::LeftHand);
        release(*a, rm::AvatarIKGoal::RightHand);
        return;
    }
    if (rm::GameObject* l = LeftHandObj.get()) pin(*a, rm::AvatarIKGoal::LeftHand, *l);
    if (rm::GameObject* r = RightHandObj.get()) pin(*a, rm::AvatarIKGoal::RightHand, *r);
}

void IKanimator::describe(rm::Describer& d) const { d.field("ikActive", ikActive); }
