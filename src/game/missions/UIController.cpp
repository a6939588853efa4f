/*
 * Runs the mission HUD: it refreshes the labels, health segments and stars each frame from the
 * level controller, the player and the weapon, and it answers the dialogs' buttons. awake
 * publishes the HUD through instence, and start picks the controller of the chosen campaign, which
 * the later methods read. The pause dialog and a delayed timeZero freeze the game through the time
 * scale, and the ways back into play set it to 1 again. A level ends in LevelComplete or GameOver;
 * a watched video comes back through OnVideoComplete, while the other exits load a scene through
 * leave.
 */
#include "game/missions/UIController.h"

#include "game/missions/CampaignChoice.h"
#include "game/missions/Level.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionServices.h"
#include "game/player/TouchControlsVisibility.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponSet.h"

#include <fmt/format.h>

UIController* UIController::instence = nullptr;

namespace {
const bool kReset = rm::registerStaticReset([] { UIController::instence = nullptr; });
const char* kNoAd = "Looks like no ad is available right now";
}  // namespace

void UIController::awake() {
    if (ENV) ENV->setActive(true);
    if (rm::AudioSource* a = source.get()) a->setClip(clickSound);
    // A scene left while frozen must not hand its time scale of 0 to this one.
    engine().time().setTimeScale(1.0f);
    instence = this;
    onMessage("timeZero", [this] { timeZero(); });
    // Freezes the game behind the start dialog after 2.5 seconds, unless OnCLickLevelStart cancels
    // it first.
    invoke("timeZero", 2.5f);
}

// Any sORg other than 0 or 1 leaves _levelController as it was set up. The methods that use it
// cope with a null controller.
void UIController::start() {
    if (CampaignChoice::sORg == 1) _levelController = _levelController2;
    else if (CampaignChoice::sORg == 0) _levelController = _levelController1;
}

void UIController::onDestroy() {
    // The next scene's HUD may already have taken over instence before this one is destroyed;
    // clearing it then would lose the new HUD.
    if (instence != this) return;
    instence = nullptr;
}

// The label keeps its own copy of the text. That saves the component lookup on frames where
// nothing changed, and it lets describe report the text even when the label has no object.
void UIController::setText(HudLabel& label, std::string text) {
    if (label.text == text) return;
    label.text = std::move(text);
    if (rm::GameObject* o = label.object.get())
        if (auto* t = o->getComponent<rm::Text>()) t->text = label.text;
}

// The HudImage records hold the truth and the components are only painted from them, so a change
// to drawn or fillAmount shows after the next call.
void UIController::syncImages() {
    for (HudImage& h : playerHealthImage) {
        rm::GameObject* o = h.object.get();
        auto* img = o ? o->getComponent<rm::Image>() : nullptr;
        if (!img) continue;
        img->setEnabled(h.drawn);
        img->setFillAmount(h.fillAmount);
    }
}

// Counts from the end of the list, starting at 1: with five images, segment 1 is index 4 and
// segment 5 is index 0. Out of range gives null, so a shorter bar simply lacks some segments.
HudImage* UIController::segment(int k) {
    int n = int(playerHealthImage.size());
    if (k < 1 || k > n) return nullptr;
    return &playerHealthImage[size_t(n - k)];
}

// Hides them all first, so a falling count also removes stars. A negative count shows none, and a
// count beyond the list shows as many as there are.
void UIController::showStars(std::vector<rm::Ref<rm::GameObject>>& stars, int count) {
    for (auto& s : stars)
        if (s) s->setActive(false);
    for (int i = 0; i < count && i < int(stars.size()); ++i)
        if (stars[size_t(i)]) stars[size_t(i)]->setActive(true);
}

void UIController::update() {
    if (rm::GameObject* b = pauseButton.get()) {
        // Drawn over the dialogs otherwise: a press there would pause a finished level.
        // The on-screen controls carry their own pause in the same corner.
        bool free = engine().time().timeScale() > 0.0f && !TouchControlsVisibility::wanted();
        // One open dialog is enough to make it false, and a dialog that is not set counts as
        // closed.
        for (const rm::Ref<rm::GameObject>* d : {&levelsStartDialog, &pauseDialog, &gameOverDialog, &levelCompleteDialog, &loading})
            free = free && !(*d && (*d)->activeSelf());
        if (b->activeSelf() != free) b->setActive(free);
    }
    LevelsController* c = _levelController.get();
    if (!c) return;
    // levelsWave counts from 0, so the first wave shows as 1.
    setText(hudWaveText, std::to_string(c->levelsWave + 1));
    setText(hudEnemyText, std::to_string(c->wavesEnemy));

    if (rm::FpsPlayer* p = player.get()) {
        // Health of 100 maps to 1. At 55 hit points h is 0.55, so segments 1, 2 and 3 are hidden
        // while 4 and 5 stay. These steps only take segments away; a rise in health brings none
        // back until OnVideoComplete does.
        float h = p->hitPoints() / 100.0f;
        auto fill = [&](int k, float v) { if (HudImage* s = segment(k)) s->fillAmount = v; };
        auto hide = [&](int k) { if (HudImage* s = segment(k)) s->drawn = false; };
        if (h < 1.0f) fill(1, 0.5f);
        if (h < 0.9f) hide(1);
        if (h < 0.75f) hide(2);
        if (h < 0.6f) hide(3);
        if (h < 0.35f) hide(4);
        if (h < 0.2f) fill(5, 0.5f);
        if (h < 0.1f) hide(5);
    }

    if (rm::WeaponSet* ws = playerWeapon.get()) {
        // A blade has no rounds to count.
        if (rm::FpsWeapon* w = ws->currentWeapon())
            setText(ammoText, w->isMelee() ? std::string() : fmt::format("{}/{}", w->clip(), w->reserve()));
        // Works only when the sprite differs from the weapon's zoom image, so the overlay and its
        // side panels are not touched on every frame.
        if (rm::GameObject* zoom = ws->zoomOverlay.get())
            if (auto* img = zoom->getComponent<rm::Image>(); img && img->sprite != ws->zoomImage) {
                img->sprite = ws->zoomImage;
                // Open sights are the gun's own, seen on its model: nothing is drawn over the view for
                // them. Scopes darken the sides too.
                const bool scope = !isOpenSight(img->sprite);
                img->setEnabled(scope);
                for (rm::GameObject* side : zoom->children()) side->setActive(scope);
            }
    }

    // Counts down to the level's target and then shows the total: with a target of 5, two
    // headshots show 3 to go, and five show 5. Without a level the total is shown.
    int needed = c->level() ? c->level()->headShotCount - c->levelsHeadshot : 0;
    setText(hudHeadshotText, std::to_string(needed >= 1 ? needed : c->levelsHeadshot));
    setText(hudTimeText, std::to_string(c->levelsTime));
    showStars(hudLevelStar, c->levelsStar);
    syncImages();
}

void UIController::click() {
    ++m_clicks;
    if (rm::AudioSource* a = source.get()) a->play();
}

namespace {
// A dialog has to be active before this is called, since a source on an inactive object does not
// play.
void playDialogSound(const rm::Ref<rm::GameObject>& dialog) {
    if (dialog)
        if (auto* a = dialog->getComponent<rm::AudioSource>()) a->play();
}
}  // namespace

void UIController::showStartLevel(const std::string& message) {
    setText(startLevelText, message);
    if (levelsStartDialog) levelsStartDialog->setActive(true);
}

// Shows the chosen set of controls without hiding the other one.
void UIController::showControls(bool standing) {
    if (rm::GameObject* o = (standing ? statndingControl : moveableControl).get()) o->setActive(true);
}

void UIController::OnCLickLevelStart() {
    // Drops the timeZero still pending from awake; left in place, it would freeze the level just
    // after it began.
    cancelInvoke();
    click();
    if (levelsStartDialog) levelsStartDialog->setActive(false);
    LevelsController* c = _levelController.get();
    if (c) c->StartGame();
    engine().time().setTimeScale(1.0f);
    if (!c || !c->level()) return;
    // A free-time level counts its seconds up and a time trial counts them down. Another mode
    // would start neither clock.
    LevelMode mode = c->level()->mode();
    if (mode == LevelMode::FreeTime) c->CountLevelsTime();
    else if (mode == LevelMode::TimeTrial) c->levelsCountDownTime();
}

void UIController::OnCLickPause() {
    click();
    if (pauseDialog) pauseDialog->setActive(true);
    rm::PrefStore* s = rm::PrefStore::active();
    // With no preference store, or no stored value, the slider starts at 0.5.
    sensitivitySlider.value = s ? s->getFloat("Sensitivity", 0.5f) : 0.5f;
    if (rm::GameObject* o = sensitivitySlider.object.get())
        if (auto* slider = o->getComponent<rm::Slider>()) slider->setValue(sensitivitySlider.value);
    showSensitivity(sensitivitySlider.value);
    engine().time().setTimeScale(0.0f);
}

void UIController::OnCLickUnPause() {
    // A timeZero still waiting would freeze the game again after the player has gone back to it.
    cancelInvoke();
    click();
    engine().time().setTimeScale(1.0f);
    if (pauseDialog) pauseDialog->setActive(false);
}

void UIController::OnCLickRestart() {
    if (pauseDialog) pauseDialog->setActive(false);
    OnCLickReplay();
}

void UIController::OnClickSettings() {
    click();
    // The callback reports whether the settings opened. If it is unset or returns false, the pause
    // dialog stays, so the player is not left in a frozen game with no dialog.
    if (!openSettings || !openSettings()) return;
    if (pauseDialog) pauseDialog->setActive(false);
}

void UIController::OnClickControlsLayout() {
    click();
    if (!openControlsLayout || !openControlsLayout()) return;
    if (pauseDialog) pauseDialog->setActive(false);
}

// Undoes what the settings and layout buttons did to the pause dialog, and makes sure the game is
// frozen under it.
void UIController::backToPause() {
    if (pauseDialog) pauseDialog->setActive(true);
    engine().time().setTimeScale(0.0f);
}

void UIController::showSensitivity(float value) { setText(sensitivityValue, fmt::format("{:.2f}", value)); }

void UIController::timeZero() { engine().time().setTimeScale(0.0f); }

void UIController::TimeZero() { invoke("timeZero", 3.5f); }

void UIController::enableHeadShotEffect() {
    if (headShotEffect) headShotEffect->setActive(true);
}

void UIController::GameOver(const std::string& message) {
    setText(gameOverMessage, message);
    if (gameOverDialog) gameOverDialog->setActive(true);
    playDialogSound(gameOverDialog);
    ++m_gameOverSounds;
}

void UIController::DeadCivilians(bool lady) { startSequence(deadCivilians(*this, lady)); }

rm::Sequence UIController::deadCivilians(UIController& ui, bool lady) {
    co_await rm::waitSeconds(3.3f);
    if (lady) {
        ui.GameOver("Be Quick, Save Innocent Civilians First!");
        co_await rm::waitSeconds(1.63f);
        LevelsController::isGameOver = true;
    } else {
        ui.GameOver("Be Quick, Save Your Boss First!");
        LevelsController::isGameOver = true;
    }
}

// Only asks for the video. The revive itself happens in OnVideoComplete, which the
// hudVideoComplete rule calls. G and R are switched whether or not there is an ad manager.
void UIController::Revive() {
    click();
    MissionServices& services = MissionServices::of(engine());
    if (services.hasAdManager()) services.showRewardedAd("Continue", 0);
    else services.popup("fail", "Ops", kNoAd, false);
    if (G) G->setActive(true);
    if (R) R->setActive(false);
}

void UIController::showDoubleCash() { setText(CashText, std::to_string((levelReward + headShotReward) * 2)); }

void UIController::OnVideoComplete() {
    // Cancelled first, so that no delayed timeZero stops the game again after the revive.
    cancelInvoke();
    if (gameOverDialog) gameOverDialog->setActive(false);
    LevelsController::isGameOver = false;
    rm::Log::debug("After revive...");
    LevelsController* c = _levelController.get();
    // A revived player goes on with at least one star.
    if (c && c->levelsStar <= 0) c->levelsStar = 1;
    Level* L = c ? c->level() : nullptr;
    if (L && L->TrainLevel) MissionServices::of(engine()).reviveHorse();
    if (rm::FpsPlayer* p = player.get()) p->setHitPoints(80.0f);
    engine().time().setTimeScale(1.0f);
    if (touch)
        if (auto* look = touch->getComponent<rm::FpsLook>()) look->setEnabled(true);
    if (c && L) {
        if (L->mode() == LevelMode::FreeTime) {
            c->CountLevelsTime();
        } else if (L->mode() == LevelMode::TimeTrial) {
            // With a level time of 120 and 30 seconds left, 90 are noted as used. This has to come
            // before levelsTime is reset to the full 120, and LevelComplete adds the 90 to the
            // second try.
            timeUsedBeforeVideo = L->levelTime() - c->levelsTime;
            rm::Log::debug(fmt::format("After revive...{}", timeUsedBeforeVideo));
            c->levelsTime = L->levelTime();
            c->levelsCountDownTime();
        }
    }
    // Segment 1 is left hidden on purpose of the thresholds: at 80 hit points h is 0.8, below the
    // 0.9 under which update hides it.
    for (int k : {2, 3, 4})
        if (HudImage* s = segment(k)) s->drawn = true;
    // The last segment may have been cut to half below 20 hit points, so its fill is restored
    // along with its visibility.
    if (HudImage* s = segment(5)) {
        s->fillAmount = 1.0f;
        s->drawn = true;
    }
    syncImages();
}

void UIController::OnCLickWatchVideo() {
    click();
    MissionServices& services = MissionServices::of(engine());
    if (!services.hasAdManager()) {
        services.popup("fail", "Ops", kNoAd, false);
        return;
    }
    // Asks for the level and headshot rewards again. This relies on LevelComplete having set both.
    services.showRewardedAd("cash", headShotReward + levelReward);
    if (DR) DR->setActive(false);
}

void UIController::LevelComplete() {
    LevelsController* c = _levelController.get();
    Level* L = c ? c->level() : nullptr;
    if (!c || !L) return;
    // The rewards stay in members because the cash video pays by them later. With levelsReward
    // 200, three headshots at 10 and two friendlies at 50, the label reads 300 + 30 + 100 = 430.
    levelReward = c->levelsReward + 100;
    headShotReward = L->rewardFor1HeadShot * c->levelsHeadshot;
    int friendlyReward = L->rewardFor1SavedFriendly * c->levelsFriendly;
    PrefsManager::setTotalCash(headShotReward + levelReward + friendlyReward);
    // Read before the index moves on below, so the status, time and stars are stored under the
    // level just played.
    int N = PrefsManager::getCurrentLevel();
    PrefsManager::setLevelCompleteStatus(N, PrefsManager::completed);

    // A free-time clock already holds the seconds used. A time trial holds those left: 120 - 50
    // left + 90 from before a video gives 160.
    int usedTime = L->mode() == LevelMode::FreeTime ? c->levelsTime
                                                    : L->levelTime() - c->levelsTime + timeUsedBeforeVideo;
    // Best time: the seconds used, kept when none is stored yet or when smaller.
    int best = PrefsManager::getLevelBestTime(N);
    if (best == 0 || usedTime < best) PrefsManager::setLevelBestTime(N, usedTime);

    // A worse replay does not lower the stars already earned.
    if (PrefsManager::getLevelsStars(N) < c->levelsStar) PrefsManager::setLevelsStars(N, c->levelsStar);
    setText(usedTimeText, fmt::format("{} sec", usedTime));
    setText(headshotText, std::to_string(c->levelsHeadshot));
    setText(CashText, std::to_string(friendlyReward + levelReward + headShotReward));
    showStars(playerLevelStar, c->levelsStar);

    Level* last = nullptr;
    // The last entry of the level list marks the end of the campaign; on it the next button gives
    // way to the game-complete object.
    if (!c->levels.empty() && c->levels.back()) last = c->levels.back()->getComponent<Level>();
    rm::Log::debug(fmt::format("Level complete status check {} and {}", L->gameObject().name(),
                               last ? last->gameObject().name() : std::string("none")));
    if (levelCompleteDialog) levelCompleteDialog->setActive(true);
    playDialogSound(levelCompleteDialog);
    ++m_resultSounds;
    if (L == last && NextLevel) NextLevel->setActive(false);
    if (L == last && gameComplete) gameComplete->setActive(true);
    // The index moves on even after the last level. OnCLickReplay takes this step back.
    PrefsManager::setCurrentLevel(PrefsManager::getCurrentLevel() + 1);
    MissionServices::of(engine()).showAds();
}

void UIController::leave(const std::string& scene) {
    // The dialogs may have frozen the game, and the next scene should not begin that way.
    engine().time().setTimeScale(1.0f);
    if (loading) loading->setActive(true);
    // Recorded even when the scene is not registered, in which case nothing is loaded.
    m_sceneRequested = scene;
    if (engine().scenes().hasScene(scene)) engine().scenes().loadSceneAsync(scene);
}

void UIController::OnCLickReplay() {
    // A win moved the general level index on to the next level; a replay
    // plays, and stores under, the level just won.
    if (LevelsController::isLevelComplete && !m_replayRewound) {
        PrefsManager::setCurrentLevel(PrefsManager::getCurrentLevel() - 1);
        // Keeps a second press from going back twice: a win moves 7 to 8, the first replay press
        // returns it to 7, and further presses leave it there.
        m_replayRewound = true;
    }
    click();
    leave("Gameplay");
}

void UIController::OnCLickNextLevel() {
    click();
    leave("Gameplay");
}

void UIController::OnCLickNext() {
    // Moves the campaign's own level index, which is separate from the general one that
    // LevelComplete has already advanced.
    if (CampaignChoice::sORg != 0) PrefsManager::setCurrentGangsterLevel(PrefsManager::getCurrentGangsterLevel() + 1);
    else PrefsManager::setCurrentSherifLevel(PrefsManager::getCurrentSherifLevel() + 1);
    click();
    if (pauseDialog) pauseDialog->setActive(false);
    leave("Gameplay");
}

void UIController::OnCLickHome(bool isPause) {
    cancelInvoke();
    click();
    if (pauseDialog) pauseDialog->setActive(false);
    // The interstitial is shown only when leaving from the pause dialog; LevelComplete has already
    // shown its own.
    if (isPause) MissionServices::of(engine()).showAds();
    leave("Main");
}

// Reads the labels' stored text and the dialogs' own active flags, so the dump works without any
// text components.
void UIController::describe(rm::Describer& d) const {
    d.beginObject("labels");
    d.field("wave", hudWaveText.text);
    d.field("enemies", hudEnemyText.text);
    d.field("headshots", hudHeadshotText.text);
    d.field("time", hudTimeText.text);
    d.field("ammo", ammoText.text);
    d.field("startLevel", startLevelText.text);
    d.field("gameOver", gameOverMessage.text);
    d.field("cash", CashText.text);
    d.field("resultHeadshots", headshotText.text);
    d.field("usedTime", usedTimeText.text);
    d.endObject();
    d.beginObject("dialogs");
    auto active = [](const rm::Ref<rm::GameObject>& o) { return o && o->activeSelf(); };
    d.field("start", active(levelsStartDialog));
    d.field("pause", active(pauseDialog));
    d.field("gameOver", active(gameOverDialog));
    d.field("levelComplete", active(levelCompleteDialog));
    d.field("loading", active(loading));
    d.endObject();
    d.field("levelReward", levelReward);
    d.field("headShotReward", headShotReward);
    d.field("timeUsedBeforeVideo", timeUsedBeforeVideo);
}
