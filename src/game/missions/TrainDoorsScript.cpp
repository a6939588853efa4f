/*
 * Sets the animator's "Go" flag when something tagged "Player" enters the trigger; without an
 * animator the entry is only logged.
 */
#include "game/missions/TrainDoorsScript.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

void TrainDoorsScript::awake() { train = gameObject().getComponent<rm::Animator>(); }

void TrainDoorsScript::onTriggerEnter(const rm::Contact& c) {
    if (!c.other || !c.other->compareTag("Player")) return;
    rm::Log::debug("player boarded the train");
    if (train) train->setBool("Go", true);
}
