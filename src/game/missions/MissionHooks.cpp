#include "game/missions/MissionHooks.h"

#include "game/missions/BossInTrouble.h"
#include "game/missions/HitBody.h"
#include "game/missions/Level.h"
#include "game/missions/LevelsController.h"
#include "game/missions/UIController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/DeathVolume.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/ShooterHooks.h"
#include "platform/shooter/WeaponHitHandler.h"

namespace {

void characterDying(rm::CharacterDamage& c) {
    if (rm::Component* bs = c.bs.get()) {
        rm::Log::debug("Something should have happened now" + bs->gameObject().name());
        bs->stopAllSequences();
    }
    LevelsController* lc = LevelsController::instence;
    if (!lc) return;
    if (c.isFriendly) {
        if (lc->levelsFriendly >= 1) {
            lc->levelsFriendly -= 1;
            lc->levelsStar -= 1;
        }
        return;
    }
    lc->wavesEnemy -= 1;
    lc->checkIsLevelComplete();
}

void playerHitPart(rm::BodyPartDamage& part) {
    if (!part.isHead) return;
    if (LevelsController* lc = LevelsController::instence) lc->levelsHeadshot += 1;
    if (UIController* ui = UIController::instence) ui->enableHeadShotEffect();
}

void playerDied(rm::FpsPlayer&) {
    if (LevelsController::isGameOver || LevelsController::isLevelComplete) return;
    if (LevelsController* lc = LevelsController::instence) lc->LevelFaild();
}

void weaponHit(rm::WeaponHitHandler&, const rm::ShotHit& hit, rm::HitPhase phase) {
    HitBody* body = hit.object ? hit.object->getComponent<HitBody>() : nullptr;
    if (!body) return;
    int layer = hit.object->layer();
    if (layer == rm::WeaponHitHandler::kWorldLayer && phase == rm::HitPhase::BeforeFramework) {
        body->CivilDeath();
    } else if (layer == rm::WeaponHitHandler::kBreakableLayer && phase == rm::HitPhase::AfterFramework) {
        body->CivilDeath();
    } else if (layer == rm::WeaponHitHandler::kCharacterLayer && phase == rm::HitPhase::AfterFramework) {
        if (!body->endHim(hit.damage, hit.direction)) return;  // already down: no second count
        if (LevelsController* lc = LevelsController::instence) {
            lc->wavesEnemy -= 1;
            // Without this a wave whose last enemy is a hostage-taker never ends.
            lc->checkIsLevelComplete();
        }
    }
}

void deathVolume(rm::DeathVolume& v, rm::FpsPlayer&) {
    rm::GameObject* ui = v.Ui.get();
    if (!ui) return;
    UIController* c = ui->getComponent<UIController>();
    if (!c) c = ui->getComponentInChildren<UIController>(true);
    if (!c) return;
    // Only a train level has a train to fall from; elsewhere it is a drop off the rock.
    LevelsController* lc = LevelsController::instence;
    Level* L = lc ? lc->level() : nullptr;
    c->GameOver(L && L->TrainLevel ? "you fell from Train" : "You fell off the edge");
}

}  // namespace

void MissionHooks::install() {
    rm::ShooterHooks::characterDying = characterDying;
    rm::ShooterHooks::playerHitPart = playerHitPart;
    rm::ShooterHooks::playerDied = playerDied;
    rm::ShooterHooks::weaponHit = weaponHit;
    rm::ShooterHooks::deathVolume = deathVolume;
}
