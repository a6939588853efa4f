/*
 * Plugs the game's rules into the shooter framework's handlers and the mission services. After
 * install, the framework calls the functions here, which find the current LevelsController and
 * UIController through their static pointers and change the wave, star and headshot counts. Either
 * pointer may be null, so it is tested before use.
 */
#include "game/missions/MissionHooks.h"

#include "game/frontend/GenericPopup.h"
#include "game/frontend/RateUS_Popup.h"
#include "game/missions/BossInTrouble.h"
#include "game/missions/HitBody.h"
#include "game/missions/Level.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionServices.h"
#include "game/missions/UIController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Ref.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/DeathVolume.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponHitHandler.h"

namespace {

// Running sequences are stopped for friend and enemy alike; which counts change afterwards depends
// on isFriendly.
void characterDying(rm::CharacterDamage& c) {
    if (rm::Component* bs = c.bs.get()) {
        rm::Log::debug("Something should have happened now" + bs->gameObject().name());
        bs->stopAllSequences();
    }
    LevelsController* lc = LevelsController::instence;
    if (!lc) return;
    if (c.isFriendly) {
        // With 2 friendlies and 3 stars, a friendly's death leaves 1 and 2. Once the friendly
        // count is 0, no further star is taken here.
        if (lc->levelsFriendly >= 1) {
            lc->levelsFriendly -= 1;
            lc->levelsStar -= 1;
        }
        return;
    }
    // Lowered before the check, which has to see the new count.
    lc->wavesEnemy -= 1;
    lc->checkIsLevelComplete();
}

void playerHitPart(rm::BodyPartDamage& part) {
    if (!part.isHead) return;
    if (LevelsController* lc = LevelsController::instence) lc->levelsHeadshot += 1;
    if (UIController* ui = UIController::instence) ui->enableHeadShotEffect();
}

void playerDied(rm::FpsPlayer&) {
    // Once the level is won or lost, a later death must not decide it again.
    if (LevelsController::isGameOver || LevelsController::isLevelComplete) return;
    if (LevelsController* lc = LevelsController::instence) lc->LevelFaild();
}

// Each branch ties one layer to one phase, so a hit reported in both phases acts on the body once.
// Objects without a HitBody are left to the framework.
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
    // Ui may point at a parent of the HUD, so the children are searched as well.
    if (!c) c = ui->getComponentInChildren<UIController>(true);
    if (!c) return;
    // Only a train level has a train to fall from; elsewhere it is a drop off the rock.
    LevelsController* lc = LevelsController::instence;
    Level* L = lc ? lc->level() : nullptr;
    c->GameOver(L && L->TrainLevel ? "you fell from Train" : "You fell off the edge");
}

}  // namespace

void MissionHooks::install(rm::Engine& engine, UIController* hud) {
    rm::ShooterRules& shooter = rm::ShooterRules::of(engine);
    shooter.characterDying.install(characterDying);
    shooter.playerHitPart.install(playerHitPart);
    shooter.playerDied.install(playerDied);
    shooter.weaponHit.install(weaponHit);
    shooter.deathVolume.install(deathVolume);

    MissionServices& mission = MissionServices::of(engine);
    // Held through a Ref and fetched at each call, because the rules belong to the engine and can
    // be called after the HUD is gone. With a null hud, both rules do nothing.
    rm::Ref<UIController> ui(hud);
    mission.hudVideoComplete.install([ui] {
        if (UIController* c = ui.get()) c->OnVideoComplete();
    });
    mission.hudDoubleCash.install([ui] {
        if (UIController* c = ui.get()) c->showDoubleCash();
    });
    installPopups(engine);
    // The prompt outlives the main menu that made it; a level started
    // straight from the command line has none.
    mission.checkRateUs.install([] {
        // The prompt is looked up when the rule runs, so one created after install is still found.
        if (RateUS_Popup::instance) RateUS_Popup::instance->CheckRateUS();
    });
}

void MissionHooks::installPopups(rm::Engine& engine) {
    // A rule already in place (a test's, the start-up's) is kept.
    MissionServices& mission = MissionServices::of(engine);
    if (mission.showPopup.installed()) return;
    mission.showPopup.install([](const std::string& n, const std::string& h, const std::string& t, bool d) {
        if (GenericPopup::instance) GenericPopup::instance->ShowPopup(n, h, t, d);
    });
}
