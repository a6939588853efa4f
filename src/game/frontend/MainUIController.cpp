/*
 * Runs the main menu by switching panels on and off in answer to button clicks. Play chooses a
 * campaign by writing the shared selector sORg and opens that campaign's level list; the gun
 * shop's play button hands over to the Loading component, which loads the gameplay scene. Cash is
 * not cached here: refreshCash() copies the stored total into the label whenever it is called.
 * Panels, dialogs and sound are optional references, and an empty one is skipped.
 */
#include "game/frontend/MainUIController.h"
#include "game/ads/AdsManager.h"
#include "game/frontend/LevelSelectionSherif.h"
#include "game/frontend/Loading.h"
#include "game/frontend/RateUS_Popup.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"

MainUIController* MainUIController::instance = nullptr;

namespace {
const bool g_reset = rm::registerStaticReset([] { MainUIController::instance = nullptr; });

// Accepts an empty reference, so a scene may leave out a panel without breaking the clicks that
// switch it.
void show(const rm::Ref<rm::GameObject>& o, bool on) {
    if (rm::GameObject* g = o.get()) g->setActive(on);
}
void setInteractable(const rm::Ref<rm::CanvasGroup>& group, bool on) {
    if (rm::CanvasGroup* g = group.get()) g->interactable = on;
}
} // namespace

// awake() does not set the pointer; the first call here finds the controller and keeps it. Code
// that reads instance directly may therefore see null while a controller exists. The result is
// also null when no engine is running.
MainUIController* MainUIController::Instance() {
    (void)g_reset;
    if (instance) return instance;
    if (rm::Engine* e = rm::Engine::current()) instance = e->findObjectOfType<MainUIController>();
    return instance;
}

void MainUIController::awake() {
    if (rm::AudioSource* s = source.get()) {
        // Keeps the tap clip from sounding by itself when the menu loads; playTap() is what starts
        // it.
        s->setPlayOnAwake(false);
        s->setClip(tapSound);
    }
    // A paused game may have left the scale at 0, and the delay in Loading runs on game time, so
    // it would never end.
    engine().time().setTimeScale(1.0f);
    // Done in awake() so that the first record is in place before start() shows the cash.
    PrefsManager::initFirstRun();
}

// Each enabling returns to the bare menu, whichever list or shop was open before. The dialogs are
// not touched.
void MainUIController::onEnable() {
    show(mainMenu, true);
    show(gunSelection, false);
    show(levelsSelectionSherif, false);
    show(levelsSelectionGanster, false);
}

void MainUIController::start() { refreshCash(); }

void MainUIController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MainUIController::playTap() {
    if (rm::AudioSource* s = source.get()) s->play();
}

void MainUIController::refreshCash() {
    if (rm::Text* t = totalCash.get()) t->text = std::to_string(PrefsManager::getTotalCash());
}

void MainUIController::OnClickPlaySherif() {
    show(mainMenu, false);
    show(levelsSelectionSherif, true);
    LevelSelectionSherif::sORg = 0;
    playTap();
}

void MainUIController::OnClickPlayGangster() {
    show(mainMenu, false);
    show(levelsSelectionGanster, true);
    LevelSelectionSherif::sORg = 1;
    playTap();
}

void MainUIController::OnClickBack() {
    show(mainMenu, true);
    // Both lists are closed because the same handler serves either campaign.
    show(levelsSelectionSherif, false);
    show(levelsSelectionGanster, false);
    playTap();
    refreshCash();
}

void MainUIController::OnClickGunSelectionPlay() {
    show(gunSelection, false);
    playTap();
    // The panel need not be shown first: LoadLevel() activates its own object before starting the
    // 0.8 second wait.
    if (rm::GameObject* panel = loading.get())
        if (Loading* l = panel->getComponent<Loading>()) l->LoadLevel("Gameplay", 0.8f);
}

void MainUIController::OnClickGunSelectionBack() {
    show(gunSelection, false);
    show(mainMenu, true);
    playTap();
    refreshCash();
}

// Only shows the panel and an advert. No load starts here, and Loading::update() does nothing
// until one exists.
void MainUIController::loadingOn() {
    show(levelsSelectionSherif, false);
    show(levelsSelectionGanster, false);
    show(loading, true);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds();
}

void MainUIController::FreeCash() {
    playTap();
    show(FreeCashDialoge, true);
}

void MainUIController::FreeCashYes() {
    playTap();
    // The video pays later, if it is watched; the label shows the cash as it is now.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd("cash", 250);
        if (rm::GameObject* d = FreeCashDialoge.get())
            if (auto* s = d->getComponent<rm::AudioSource>()) s->play();
    }
    refreshCash();
    show(FreeCashDialoge, false);
}

void MainUIController::FreeCashNo() {
    show(FreeCashDialoge, false);
    playTap();
    refreshCash();
}

void MainUIController::OnGetReward() {
    playTap();
    show(FreeCashDialoge, false);
}

void MainUIController::VideoNotAvailable() {
    show(FreeCashDialoge, false);
    show(videoNotAvailble, true);
}

void MainUIController::Ok() { show(videoNotAvailble, false); }

void MainUIController::OnClickExit() {
    show(quitDialog, true);
    // Blocks the menu behind the quit dialog. OnClickNo() has to undo this, or the menu would stay
    // dead after the dialog closes.
    setInteractable(mainCanvas, false);
    playTap();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds();
}

void MainUIController::OnClickYes() {
    // A hook set by the caller comes first, then the engine's application service; with neither,
    // the request is only logged.
    if (quitApplication)
        quitApplication();
    else if (rm::Application* app = engine().service<rm::Application>())
        app->requestQuit(0);
    else
        rm::Log::info("quit asked for with no application to end");
    playTap();
}

void MainUIController::OnClickNo() {
    show(quitDialog, false);
    setInteractable(mainCanvas, true);
    playTap();
}

void MainUIController::OnClickRateUs() {
    if (RateUS_Popup* rate = RateUS_Popup::instance)
        if (rm::GameObject* p = rate->popUp.get()) p->setActive(true);
    playTap();
}

void MainUIController::OnClickMoreGames() {
    show(moreGamesDialog, true);
    playTap();
}

void MainUIController::OnClickPrivacyPolicyDialog() {
    show(privacyPolicyDialog, true);
    playTap();
}

void MainUIController::objectDeactive(rm::GameObject* dialog) {
    // The tap sounds even when no dialog was passed.
    playTap();
    if (dialog) dialog->setActive(false);
}

void MainUIController::OnRateUs() {
    playTap();
    rm::LinkOpener::of(engine()).openLink(rm::GameConfig::of(engine()).appDetailsPage());
}

void MainUIController::OnMoreGames() {
    playTap();
    rm::LinkOpener::of(engine()).openLink(rm::GameConfig::of(engine()).developerPage);
}

void MainUIController::OnClickPrivacyPolicy() {
    playTap();
    rm::LinkOpener::of(engine()).openLink(rm::GameConfig::of(engine()).privacyPolicy);
}

void MainUIController::describe(rm::Describer& d) const {
    d.field("sORg", LevelSelectionSherif::sORg);
    d.field("totalCash", PrefsManager::getTotalCash());
    d.field("firstTimePlayer", std::string_view(PrefsManager::getFirstTimePlay()));
}
