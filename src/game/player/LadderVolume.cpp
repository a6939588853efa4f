/*
 * Marks a player body inside the trigger as climbing, supplies it with the ladder's axis and
 * direction, and clears the mark on exit.
 */
#include "game/player/LadderVolume.h"

#include "game/player/playercontroller.h"
#include "platform/engine/core/Contact.h"
#include "platform/engine/core/GameObject.h"

// Shares the stay handling, so the climb data is set from the first contact on.
void LadderVolume::onTriggerEnter(const rm::Contact& c) { onTriggerStay(c); }

void LadderVolume::onTriggerStay(const rm::Contact& c) {
    if (!c.other) return;
    auto* body = c.other->getComponent<playercontroller>();
    if (!body) return;
    const rm::Vec3 axis = transform().transformPoint(axisOffset);
    body->climbladder = true;
    // Taking y from the body itself means the pull is sideways only and never changes its height.
    body->ladderposition = rm::Vec3(axis.x, c.other->transform().position().y, axis.z);
    body->climbdirection = climbdirection;
}

void LadderVolume::onTriggerExit(const rm::Contact& c) {
    if (!c.other) return;
    if (auto* body = c.other->getComponent<playercontroller>()) body->climbladder = false;
}
