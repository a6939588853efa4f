#pragma once
// The in-level HUD: the start dialog, the per-frame counters (wave,
// enemies, headshots, timer, stars, ammunition, health bar), pause, the
// game-over dialog with its revive offer, and the result screen, which is
// also where a won level's cash, completion, stars and best time are
// stored. It freezes and unfreezes the game through the time scale.
//
// Labels and images are HudModel entries: this component decides what they
// show; the views on the UI toolkit draw it.

#include "game/missions/HudModel.h"
#include "game/missions/LevelView.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace rm {
class AudioSource;
class FpsPlayer;
class WeaponSet;
}
class LevelsController;

class UIController : public LevelView {
public:
    static UIController* instence;

    rm::Ref<rm::GameObject> ENV;
    rm::Ref<rm::GameObject> pauseDialog;
    rm::Ref<rm::AudioSource> source;
    rm::AudioClipPtr clickSound;
    rm::Ref<rm::GameObject> G;
    rm::Ref<rm::GameObject> R;
    HudLabel ammoText;
    std::vector<HudImage> playerHealthImage;
    HudLabel startLevelText;
    HudLabel hudWaveText, hudHeadshotText, hudEnemyText, hudTimeText;
    std::vector<rm::Ref<rm::GameObject>> hudLevelStar;
    HudLabel gameOverMessage;
    rm::Ref<rm::GameObject> gameOverDialog;
    rm::Ref<rm::GameObject> levelCompleteDialog;
    // The closing screen (a GameComplete) shown over the last level's result.
    rm::Ref<rm::GameObject> gameComplete;
    rm::Ref<rm::GameObject> NextLevel;
    HudLabel CashText, headshotText, usedTimeText;
    std::vector<rm::Ref<rm::GameObject>> playerLevelStar;
    rm::Ref<rm::GameObject> loading;
    rm::Ref<rm::GameObject> levelsStartDialog;
    rm::Ref<LevelsController> _levelController1, _levelController2;
    rm::Ref<LevelsController> _levelController;
    rm::Ref<rm::FpsPlayer> player;
    rm::Ref<rm::WeaponSet> playerWeapon;
    int timeUsedBeforeVideo = 0;
    rm::Ref<rm::GameObject> headShotEffect;
    HudSlider sensitivitySlider;
    HudLabel sensitivityValue;  // the slider's number beside it
    // What the scene gives the pause dialog: its settings and the editor of
    // the current control set. Each gets the pause dialog back when it closes.
    std::function<bool()> openSettings, openControlsLayout;
    rm::Ref<rm::GameObject> touch;
    rm::Ref<rm::GameObject> moveableControl, statndingControl;
    rm::Ref<rm::GameObject> DR;
    // Shown only while a level is played with nothing over it.
    rm::Ref<rm::GameObject> pauseButton;
    int levelReward = 0;
    int headShotReward = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void showStartLevel(const std::string& message) override;
    void OnCLickLevelStart();
    void OnCLickPause();
    void OnCLickUnPause();
    void OnCLickRestart();
    void OnClickSettings();
    void OnClickControlsLayout();
    // Back to the pause dialog from what it opened, the game still frozen.
    void backToPause();
    void showSensitivity(float value);
    void timeZero();
    void TimeZero();
    void stopTime() {}
    void enableHeadShotEffect();
    void GameOver(const std::string& message) override;
    void DeadCivilians(bool lady);
    void Revive();
    void OnVideoComplete();
    // The result screen's cash label after a cash video: the reward doubled.
    void showDoubleCash();
    void OnCLickWatchVideo();
    void LevelComplete() override;
    void showControls(bool standing) override;
    void OnCLickReplay();
    void OnCLickNextLevel();
    void OnCLickNext();
    void OnCLickHome(bool isPause);

    // Counts for tests and the dump.
    int clickSounds() const { return m_clicks; }
    int gameOverSounds() const { return m_gameOverSounds; }
    int resultSounds() const { return m_resultSounds; }
    const std::string& sceneRequested() const { return m_sceneRequested; }

    void describe(rm::Describer& d) const override;

private:
    int m_clicks = 0;
    int m_gameOverSounds = 0;
    int m_resultSounds = 0;
    std::string m_sceneRequested;
    bool m_replayRewound = false;

    void click();
    void setText(HudLabel& label, std::string text);
    // Copies the health bar's model onto its images.
    void syncImages();
    HudImage* segment(int k);
    void showStars(std::vector<rm::Ref<rm::GameObject>>& stars, int count);
    void leave(const std::string& scene);
    static rm::Sequence deadCivilians(UIController& ui, bool lady);
};
