#pragma once
// Runs one level of one campaign: picks the level record the stored
// progress names, places the player, applies the control layout and the
// loadout, starts the waves, runs the once-a-second timer chain with its
// star losses, advances the waves as enemies die, and decides between a win
// and the headshot shortfall when the last wave ends. A first win unlocks
// the campaign's next level.
//
// The timer is a chain of delayed calls in game time: each tick schedules
// the next, a chain ends at the first tick that finds the level won or
// lost (or, counting down, at zero). The static `instence` is how the
// damage hooks reach the counters. What it has to show goes to a
// LevelView (the HUD), which it knows by that interface alone.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class FpsPlayer;
class WeaponSet;
}
class Level;
class LevelView;

class LevelsController : public rm::Component {
public:
    static LevelsController* instence;
    static bool isGameOver;
    static bool isLevelComplete;

    // Developer aids (--dev): clear the store, force "CurrentLevel".
    bool clearPrefsForTest = false;
    bool testSpecificLevel = false;
    int levelToTest = 1;
    rm::Ref<LevelView> uiController;
    rm::Ref<rm::GameObject> UI;
    rm::Ref<rm::GameObject> UIwalkable;
    std::vector<rm::Ref<rm::GameObject>> levels;
    std::vector<std::string> gunsScope;
    rm::Ref<LevelView> _UIController;
    rm::Ref<rm::WeaponSet> player;
    int levelsWave = 0;
    int wavesEnemy = 0;
    int levelsFriendly = 0;
    int levelsTime = 0;
    int levelsMin3StarTime = 0;
    int levelsMin2StarTime = 0;
    int levelsStar = 3;
    int levelsHeadshot = 0;
    int levelsReward = 0;
    rm::Ref<Level> currentLevel;
    rm::Ref<rm::GameObject> ourPlayer;
    rm::Ref<rm::FpsPlayer> playy;

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    void StartGame();
    void levelsCountDownTime();
    void CountLevelsTime();
    void checkIsLevelComplete();
    void LevelComplete();
    void LevelFaild();
    void setLevelComplete();
    void setLevelFaild();

    Level* level() const { return currentLevel.get(); }
    // StartGame has run: the level is being played, whoever pressed Start.
    bool started() const { return m_started; }
    void describe(rm::Describer& d) const override;

private:
    bool m_started = false;
    rm::GameObject* levelObject(int index) const;
};
