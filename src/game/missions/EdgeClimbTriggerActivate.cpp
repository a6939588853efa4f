/*
 * Whatever enters this zone enables the linked collider, if one is set.
 */
#include "game/missions/EdgeClimbTriggerActivate.h"

#include "platform/engine/physics/BoxCollider.h"

void EdgeClimbTriggerActivate::onTriggerEnter(const rm::Contact&) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}
