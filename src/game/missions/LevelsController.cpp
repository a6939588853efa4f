/*
 * Carries one level from wake-up to result. awake picks the level record and sets the scene up for
 * it, start shows its message, and StartGame fills the counters from the record and opens the
 * first wave. From then on checkIsLevelComplete advances the waves once wavesEnemy is down to
 * zero, while a tick method moves levelsTime and takes stars away. A win or a loss sets the static
 * isLevelComplete or isGameOver, and those flags stop the timer chain. LevelComplete and
 * LevelFaild set theirs at once but tell the view only after a short delay.
 */
#include "game/missions/LevelsController.h"

#include "game/missions/CampaignChoice.h"
#include "game/missions/Level.h"
#include "game/missions/MissionAnimation.h"
#include "game/missions/MissionServices.h"
#include "game/missions/LevelView.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/WeaponSet.h"

#include <fmt/format.h>

LevelsController* LevelsController::instence = nullptr;
bool LevelsController::isGameOver = false;
bool LevelsController::isLevelComplete = false;

namespace {
// Statics outlive the objects of a scene, so a reset has to clear them by hand. It also puts the
// campaign choice back to 0. The bool exists only so that the registration runs during static
// initialisation.
const bool kReset = rm::registerStaticReset([] {
    LevelsController::instence = nullptr;
    LevelsController::isGameOver = false;
    LevelsController::isLevelComplete = false;
    CampaignChoice::sORg = 0;
});
}  // namespace

// Gives null for an index outside the list, and warns once per index because the index is part of
// the log key. Callers must test the result.
rm::GameObject* LevelsController::levelObject(int index) const {
    if (index < 0 || index >= int(levels.size())) {
        rm::Log::once(rm::LogLevel::Warning, fmt::format("level-index:{}", index),
                      fmt::format("no level object at index {}", index));
        return nullptr;
    }
    return levels[size_t(index)].get();
}

void LevelsController::awake() {
    instence = this;
    // These four strings must stay the same as the names passed to invoke further down.
    onMessage("levelsCountDownTime", [this] { levelsCountDownTime(); });
    onMessage("CountLevelsTime", [this] { CountLevelsTime(); });
    onMessage("setLevelComplete", [this] { setLevelComplete(); });
    onMessage("setLevelFaild", [this] { setLevelFaild(); });

    if (clearPrefsForTest)
        if (rm::PrefStore* s = rm::PrefStore::active()) {
            s->deleteAll();
            s->save();
        }
    // Comes after the wipe above, which would otherwise delete it. levelToTest counts from 1 and
    // the stored level from 0, so 1 stores 0.
    if (testSpecificLevel) PrefsManager::setCurrentLevel(levelToTest - 1);

    playy = engine().findObjectOfType<rm::FpsPlayer>(true);

    int weaponIndex = PrefsManager::getGunType() == 1 ? PrefsManager::getSelectedGun() + 2
                                                      : PrefsManager::getSelectedSecondary() + 7;
    if (rm::WeaponSet* ws = player.get()) {
        ws->firstWeapon = weaponIndex;
        // gunsScope is indexed by weapon index, not by gun number. An index outside the list
        // leaves the zoom image as it was.
        if (weaponIndex >= 0 && weaponIndex < int(gunsScope.size())) ws->zoomImage = gunsScope[size_t(weaponIndex)];
        // The switch button of a keyboard goes between the two guns carried.
        ws->switchCycle = {PrefsManager::getSelectedGun() + 1, PrefsManager::getSelectedSecondary() + 7};
    }

    // All levels go off first, so that only the chosen one is active afterwards.
    for (auto& l : levels)
        if (rm::GameObject* o = l.get()) o->setActive(false);

    rm::GameObject* chosen = nullptr;
    // 0 is the sheriff campaign and 1 the gangster one. Any other value chooses nothing and ends
    // in the warning below.
    if (CampaignChoice::sORg == 0) chosen = levelObject(PrefsManager::getCurrentSherifLevel());
    else if (CampaignChoice::sORg == 1) chosen = levelObject(PrefsManager::getCurrentGangsterLevel());
    if (chosen) currentLevel = chosen->getComponent<Level>();

    Level* L = currentLevel.get();
    if (!L) {
        rm::Log::once(rm::LogLevel::Warning, "no-current-level", "the level controller has no level record");
        return;
    }
    L->gameObject().setActive(true);
    for (auto& e : L->enviromentToActivate)
        if (rm::GameObject* o = e.get()) o->setActive(true);

    // The turn goes to the topmost parent and the position to the player itself. The order
    // matters: turning a parent can move the player, so the position is set last.
    if (rm::GameObject* p = ourPlayer.get(); p && L->playerStartPosition) {
        rm::Transform& start = L->playerStartPosition->transform();
        rm::GameObject* root = p;
        while (root->parent()) root = root->parent();
        root->transform().setRotation(start.rotation());
        p->transform().setPosition(start.position());
        if (L->makeObjectChiledOfPosition) p->setParent(L->playerStartPosition.get());
    }

    rm::Log::debug("Control conditions");
    LevelView* ui = uiController.get();
    if (L->controlType == Level::ControlType::Standing) {
        rm::Log::debug("Controls in standing condition");
        if (ui) ui->showControls(true);
        if (UIwalkable) UIwalkable->setActive(false);
        if (UI) UI->setActive(true);
        MissionServices::of(engine()).loadControlLayout("Standing");
    } else {
        rm::Log::debug("Controls in walking condition");
        if (ui) ui->showControls(false);
        if (UI) UI->setActive(false);
        if (UIwalkable) UIwalkable->setActive(true);
        MissionServices::of(engine()).loadControlLayout("Walking");
        // Only a walking level clears this flag; a standing one leaves it as it is.
        if (rm::FpsPlayer* fp = playy.get()) fp->invisible = false;
    }
}

// Both campaign controllers share these flags, so the result of an earlier level must be cleared
// before this one runs.
void LevelsController::onEnable() {
    isGameOver = false;
    isLevelComplete = false;
}

void LevelsController::start() {
    if (LevelView* ui = _UIController.get(); ui && currentLevel) ui->showStartLevel(currentLevel->LevelStartMessage);
}

// Another controller may have taken over instence since, and its pointer must survive this one's
// end.
void LevelsController::onDestroy() {
    if (instence == this) instence = nullptr;
}

void LevelsController::StartGame() {
    Level* L = currentLevel.get();
    if (!L) return;
    m_started = true;
    // The division turns the record's value into a start point within the animation: 45 starts it
    // halfway, at 0.5.
    if (L->trainAnimator)
        MissionAnimation::play(L->trainAnimator.get(), "EnviromentMovement", 0, L->AnimationTimePerLevel / 90.0f);
    rm::GameObject* again = nullptr;
    if (CampaignChoice::sORg == 1) again = levelObject(PrefsManager::getCurrentGangsterLevel());
    else if (CampaignChoice::sORg == 0) again = levelObject(PrefsManager::getCurrentSherifLevel());
    if (again) again->setActive(true);

    levelsWave = 0;
    levelsStar = 3;
    // wavesEnemy covers the current wave only, while levelsFriendly below is summed over all
    // waves.
    wavesEnemy = L->levelsWave.empty() ? 0 : L->levelsWave[0].levelsEnemy;
    levelsTime = L->levelTime();
    levelsMin3StarTime = L->time3Star();
    levelsMin2StarTime = L->time2Star();
    levelsReward = L->cashFor1Star;
    for (auto& w : L->levelsWave) {
        if (w.waveParent) w.waveParent->setActive(false);
        levelsFriendly += w.levelsFriendly;
    }
    if (!L->levelsWave.empty() && L->levelsWave[0].waveParent) L->levelsWave[0].waveParent->setActive(true);
}

// Thresholds are compared before the time drops. With 60 on the clock and limits of 40 and 20, the
// tick at 40 takes the stars from 3 to 2 and the tick at 20 sets them to 1. Equality is enough
// because the time moves by exactly one per tick.
void LevelsController::levelsCountDownTime() {
    if (levelsTime >= 1) {
        if (isLevelComplete || isGameOver) return;
        if (levelsTime == levelsMin3StarTime) levelsStar -= 1;
        else if (levelsTime == levelsMin2StarTime) levelsStar = 1;
        levelsTime -= 1;
        invoke("levelsCountDownTime", 1.0f);
        return;
    }
    // No further tick is scheduled from here, so the chain ends. The test keeps a level that is
    // already decided from being lost as well.
    if (!isLevelComplete && !isGameOver) {
        if (LevelView* ui = _UIController.get()) ui->GameOver("You Need To Be More Fast");
        isGameOver = true;
    }
}

// The same star rules with the time running upwards. Nothing here loses the level; the chain runs
// until a flag is set.
void LevelsController::CountLevelsTime() {
    if (isLevelComplete || isGameOver) return;
    if (levelsTime == levelsMin3StarTime) levelsStar -= 1;
    else if (levelsTime == levelsMin2StarTime) levelsStar = 1;
    levelsTime += 1;
    invoke("CountLevelsTime", 1.0f);
}

// Does nothing while enemies of the current wave remain. With three waves, the first two clearings
// open waves 1 and 2, and the third makes levelsWave equal 3 and decides the level.
void LevelsController::checkIsLevelComplete() {
    if (wavesEnemy > 0) return;
    Level* L = currentLevel.get();
    if (!L) return;
    levelsWave += 1;
    int waves = int(L->levelsWave.size());
    if (levelsWave == waves) {
        // With 5 headshots required and 3 made, the shortfall is 2 and the level is lost despite
        // its cleared waves.
        int shortfall = L->headShotCount - levelsHeadshot;
        if (shortfall <= 0) LevelComplete();
        else {
            // A lost level like any other: the timer chain ends at its next tick.
            isGameOver = true;
            if (LevelView* ui = _UIController.get()) ui->GameOver(fmt::format("Take {} Enemy With Headshot", shortfall));
        }
        return;
    }
    if (levelsWave >= 0 && levelsWave < waves) {
        Level::Wave& w = L->levelsWave[size_t(levelsWave)];
        if (w.waveParent) w.waveParent->setActive(true);
        wavesEnemy = w.levelsEnemy;
        if (L->jeepAnimator) MissionAnimation::setTrigger(L->jeepAnimator.get(), "wave2");
    }
}

// The flag is set at once so the timer stops, and the view hears of it 1.5 seconds later. The
// unlock, its counter and the log entry happen only if the next level was still locked, so a
// replay adds nothing.
void LevelsController::LevelComplete() {
    isLevelComplete = true;
    invoke("setLevelComplete", 1.5f);
    auto log = [this](const std::string& e) { MissionServices::of(engine()).logEvent(e); };
    if (CampaignChoice::sORg == 1) {
        int cur = PrefsManager::getCurrentGangsterLevel();
        if (PrefsManager::getCurrentGangsterLevelStatus(cur + 1) != PrefsManager::unLocked) {
            PrefsManager::setCurrentGangsterLevelStatus(cur + 1, PrefsManager::unLocked);
            if (rm::PrefStore* s = rm::PrefStore::active())
                s->setInt("UnlockedGangsterLevels", s->getInt("UnlockedGangsterLevels", 0) + 1);
            log(fmt::format("Level_Complete_Gangster_{}", cur));
        }
    } else if (CampaignChoice::sORg == 0) {
        int cur = PrefsManager::getCurrentSherifLevel();
        if (PrefsManager::getCurrentSherifLevelStatus(cur + 1) != PrefsManager::unLocked) {
            PrefsManager::setCurrentSherifLevelStatus(cur + 1, PrefsManager::unLocked);
            if (rm::PrefStore* s = rm::PrefStore::active())
                s->setInt("UnlockedSherifLevels", s->getInt("UnlockedSherifLevels", 0) + 1);
            log(fmt::format("Level_Complete_Sherrif_{}", cur));
        }
    }
}

void LevelsController::setLevelComplete() {
    MissionServices::of(engine()).checkRateUs();
    if (LevelView* ui = _UIController.get()) ui->LevelComplete();
}

// Sets the flag before the delayed message, so the clock cannot also end the level in that half
// second.
void LevelsController::LevelFaild() {
    isGameOver = true;
    invoke("setLevelFaild", 0.5f);
    MissionServices& services = MissionServices::of(engine());
    if (!services.logEvent.installed()) return;
    if (CampaignChoice::sORg == 1)
        services.logEvent(fmt::format("Level_Failed_Gangster_{}", PrefsManager::getCurrentGangsterLevel()));
    else if (CampaignChoice::sORg == 0)
        services.logEvent(fmt::format("Level_Failed_Sherrif_{}", PrefsManager::getCurrentSherifLevel()));
}

void LevelsController::setLevelFaild() {
    if (LevelView* ui = _UIController.get()) ui->GameOver("Next Time Be Careful!");
}

void LevelsController::describe(rm::Describer& d) const {
    d.field("levelsWave", levelsWave);
    d.field("wavesEnemy", wavesEnemy);
    d.field("levelsFriendly", levelsFriendly);
    d.field("levelsTime", levelsTime);
    d.field("levelsStar", levelsStar);
    d.field("levelsHeadshot", levelsHeadshot);
    d.field("levelsReward", levelsReward);
    d.field("isGameOver", isGameOver);
    d.field("isLevelComplete", isLevelComplete);
    d.field("currentLevel", currentLevel ? std::string_view(currentLevel->gameObject().name()) : std::string_view());
}
