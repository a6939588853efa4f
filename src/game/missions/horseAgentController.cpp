/*
 * Runs a horse from way point to way point with timers and triggers. Two delayed calls set up in
 * start() play its sound and then send it off; after that, each trigger entry picks the next leg
 * from the flags of the component that was entered. Components share the horse through their
 * references, and one static handle, filled on demand, lets other code reach an instance.
 */
#include "game/missions/horseAgentController.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshObstacle.h"

namespace {
const bool kReset = rm::registerStaticReset([] { horseAgentController::instance = nullptr; });
}  // namespace

horseAgentController::horseAgentController() {
    (void)kReset;
    // start() invokes both handlers by these names, so the strings must stay the same in both
    // places.
    onMessage("go", [this] { go(); });
    onMessage("playA", [this] { playA(); });
}

horseAgentController::~horseAgentController() {
    // Only the instance the handle points to clears it; destroying another leaves the handle
    // valid.
    if (instance == this) instance = nullptr;
}

horseAgentController* horseAgentController::Instance() {
    if (instance) return instance;
    // The handle is only ever filled by a search: the first live one (the
    // scene holds every level, the others asleep).
    instance = rm::Engine::current() ? rm::Engine::current()->findObjectOfType<horseAgentController>() : nullptr;
    return instance;
}

void horseAgentController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void horseAgentController::start() {
    if (obs) obs->setEnabled(false);
    // The sound at 3 seconds leads the run at 5 by two seconds, and hrsSrc is looked up before
    // either fires.
    invoke("go", 5.0f);
    if (horse) hrsSrc = horse->gameObject().getComponent<rm::AudioSource>();
    invoke("playA", 3.0f);
}

void horseAgentController::playA() {
    if (hrsSrc) hrsSrc->play();
}

void horseAgentController::sendTo(rm::GameObject* target) {
    // An unset way point leaves the horse on its current leg.
    if (horse && target) horse->setDestination(target->transform().position());
}

void horseAgentController::go() {
    sendTo(destination.get());
    if (HorseAnimator) HorseAnimator->setInteger("AnimState", 2);
}

void horseAgentController::onTriggerEnter(const rm::Contact&) {
    rm::Log::debug("Player has reached!");
    // The flags are tested in order, so the first one set wins; with none set, this is the last
    // stop.
    if (FirstPoint) {
        rm::Log::debug("Toward des2");
        sendTo(destination2.get());
    } else if (secondPoint) {
        rm::Log::debug("Toward des3");
        sendTo(des3.get());
    } else if (thirdPoint) {
        rm::Log::debug("Toward des4");
        sendTo(des4.get());
    } else {
        if (hrsSrc) hrsSrc->stop();
        if (horse) horse->resetPath();
        if (HorseAnimator) HorseAnimator->setInteger("AnimState", 0);
    }
}

// Puts the horse at the first destination, not at its starting place, and sets the same animation
// state as go().
void horseAgentController::revive() {
    if (horse && destination) {
        rm::Vec3 p = destination->transform().position();
        // The agent owns its position on the mesh: move it there, not just the transform.
        if (!horse->warp(p)) horse->transform().setPosition(p);
    }
    if (HorseAnimator) HorseAnimator->setInteger("AnimState", 2);
}

void horseAgentController::describe(rm::Describer& d) const {
    d.field("FirstPoint", FirstPoint);
    d.field("secondPoint", secondPoint);
    d.field("thirdPoint", thirdPoint);
}
