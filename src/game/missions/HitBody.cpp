/*
 * Turns a killing shot into the end of a hostage scene: endHim ends the scene and pushes the body,
 * and Remove clears the group 5 s later. CivilDeath ends the level instead.
 */
#include "game/missions/HitBody.h"

#include "game/missions/BossInTrouble.h"
#include "game/missions/LevelsController.h"
#include "game/missions/UIController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/ShooterQueries.h"

void HitBody::awake() { onMessage("Remove", [this] { Remove(); }); }

void HitBody::start() {
    rbd = &gameObject();
    // Kept now because endHim lets go of bs long before Remove needs the parent.
    if (!isCivilian && bs) sherif = bs->gameObject().parent();
}

bool HitBody::endHim(float attackAmount, const rm::Vec3& attackDir) {
    BossInTrouble* scene = bs.get();
    if (!scene) return false;
    rm::Log::debug("In endHim func");
    // Stopped before Die(), or the pending execution could still lose the level after the captor
    // is down.
    scene->stopAllSequences();
    scene->Die();
    // Gone now, not at the end of the frame: the next pellet of this shot
    // must not count the kill again.
    bs.reset();
    engine().destroy(scene);
    if (rbd) rm::ShooterQueries::push(rbd.get(), attackDir * attackAmount, transform().position());
    invoke("Remove", 5.0f);
    return true;
}

void HitBody::Remove() {
    if (sherif) engine().destroy(sherif.get());
}

void HitBody::CivilDeath() {
    UIController* ui = bs && bs->game ? bs->game.get() : UIController::instence;
    if (ui) ui->GameOver("Dont kill your own brothers");
    LevelsController::isGameOver = true;
}
