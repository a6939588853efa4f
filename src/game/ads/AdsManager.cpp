/*
 * Runs the game's adverts over a video SDK and a display SDK, both reached through the engine's
 * AdsSystem service; without it, requests do nothing. Waking publishes the instance, installs the
 * callbacks that missions and prompts use and starts the video SDK; start() then starts the
 * display SDK, whose completion requests the first adverts. ShowAds and the ShowRewardedAd that
 * takes an amount prefer a ready video, then a loaded display advert, and otherwise request a new
 * one. Both SDKs pay through payReward, from one shared reward type and amount. Display events
 * arrive on another thread, so work on the manager's fields is posted to the main one.
 */
#include "game/ads/AdsManager.h"
#include "game/frontend/PromptServices.h"
#include "game/missions/MissionServices.h"
#include "game/progress/Constants.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"

// What a finished advert pays: ShowRewardedAd(type, amount) overwrites both values at the request,
// and payReward reads them on completion.
std::string AdsManager::rewardType;
int AdsManager::reward = 0;
AdsManager* AdsManager::instance = nullptr;

namespace {
// The constant exists for its initialiser, which registers the callback at program start. The
// reset keeps a later run in the same process from starting with an earlier run's pointer or
// reward.
const bool g_reset = rm::registerStaticReset([] {
    AdsManager::instance = nullptr;
    AdsManager::rewardType.clear();
    AdsManager::reward = 0;
});

// Debug lines of the display SDK's events; written on its thread (the log
// takes lines from any thread), so they copy the switch instead of reading it.
std::function<void()> line(bool on, std::string text) {
    return [on, text = std::move(text)] {
        if (on) rm::Log::debug(text);
    };
}
std::function<void(rm::AdError)> errorLine(bool on, std::string text) {
    return [on, text = std::move(text)](rm::AdError e) {
        if (on) rm::Log::debug(text + " " + rm::adErrorName(e));
    };
}
} // namespace

AdsManager* AdsManager::Instance() {
    (void)g_reset;
    // Normally awake() has filled this in. Before that, the search below finds the component and
    // caches it; a failed search leaves null, so the next call searches again.
    if (instance) return instance;
    if (rm::Engine* e = rm::Engine::current()) instance = e->findObjectOfType<AdsManager>(true);
    return instance;
}

// Null when the component is detached or the run has no advert service, so callers test the result
// before each use.
rm::AdsSystem* AdsManager::ads() const { return attached() ? engine().service<rm::AdsSystem>() : nullptr; }

void AdsManager::debug(const std::string& text) const {
    if (ShowDebugLogs) rm::Log::debug(text);
}

void AdsManager::toMainThread(std::function<void()> step) {
    // Without the advert service there is no executor, and the step is dropped rather than run in
    // place. The alive token ties the step to this component's lifetime.
    if (rm::AdsSystem* a = ads()) a->display().executor().post(aliveToken(), std::move(step));
}

void AdsManager::awake() {
    instance = this;
    installServices();
    // 1. Consent already settled?
    rm::PrefStore* store = rm::PrefStore::active();
    // The test is for the key, not its value: a stored refusal (0) is as settled as an acceptance
    // (1), so the popup is shown only to a player who has not answered.
    const bool settled = store && store->hasKey(kConsentKey);
    // 2. The video SDK.
    _gameId = VideoGameID;
    if (rm::AdsSystem* a = ads()) {
        // The rewarded placement is named before Initialize, which also registers this object for
        // the initialisation callbacks.
        a->video().setRewardedPlacement(RewardedPlacementID);
        a->video().Initialize(_gameId, _testMode, this);
    } else {
        rm::Log::debug("no advert SDKs in this run: no adverts");
    }
    // 3. The two video placements load later, once the SDK is surely up.
    invoke("LoadAdInterstitial", 10.0f, [this] { LoadAdInterstitial(); });
    // Both loads go out ten seconds after waking, whatever initialisation reported. The ready
    // flags change only when the load callbacks arrive.
    invoke("LoadAdRewarded", 10.0f, [this] { LoadAdRewarded(); });
    // 4.
    debug("Ads platform: desktop (simulated advert networks)");
    // 5.
    if (settled)
        LoadNextScene();
    else if (rm::GameObject* popup = adsConcentPopup.get())
        popup->setActive(true);
    // 6.
    if (!gameObject().parent()) engine().scenes().dontDestroyOnLoad(&gameObject());
    else rm::Log::warning("the ad manager should sit on a root object to outlive its scene");
    // 7.
    engine().time().setTimeScale(1.0f);
}

void AdsManager::start() {
    rm::AdsSystem* a = ads();
    if (!a) return;
    rm::DisplayAdSdk& sdk = a->display();
    sdk.SetAppPauseOnBackground(true);
    rm::RequestConfiguration config;
    config.childDirected = rm::ChildDirectedTreatment::Unspecified;
    config.testDeviceIds = {rm::kSimulatorDeviceId, TestDeviceID};
    // The configuration is handed over before Initialize, so it is in place when the first adverts
    // are requested.
    sdk.SetRequestConfiguration(config);
    // The completion arrives on the SDK's thread: hand the rest over.
    sdk.Initialize([this, token = aliveToken(), &sdk] {
        // The token was taken on the main thread when the lambda was made. The requests replace
        // the manager's advert pointers, so they must run on the main thread too.
        sdk.executor().post(token, [this] {
            RequestBannerAd();
            RequestAndLoadInterstitialAd();
            RequestAndLoadRewardedAd();
            // Sends whichever answer is stored, so a refusal goes out as a refusal here.
            SetConsentYes();
            LogEvent("Splash_Scene");
        });
    });
}

void AdsManager::onDestroy() {
    // awake() always takes the slot, so a newer manager may hold it by now; an older one going
    // away must not clear it.
    if (instance == this) instance = nullptr;
    // The SDKs may be gone already (the end of the run): then there is nothing to tell them.
    if (rm::AdsSystem* a = ads()) {
        // Passed three times because this object listens in three roles: initialisation, loading
        // and showing. The SDK must drop all of them before the object is gone.
        a->video().forget(this, this, this);
        if (bannerView) bannerView->Hide();
    }
    // Events of adverts still in flight: nobody to tell.
    for (rm::DisplayAd* ad : std::initializer_list<rm::DisplayAd*>{bannerView.get(), interstitialAd.get(), rewardedAd.get(),
                                                                   rewardedInterstitialAd.get()})
        if (ad) ad->Destroy();
    // These slots belong to engine-wide services rather than to this component, so its callbacks
    // have to be taken out by hand.
    MissionServices& mission = MissionServices::of(engine());
    mission.logEvent.clear();
    mission.showRewardedAd.clear();
    mission.showAds.clear();
    PromptServices& prompts = PromptServices::of(engine());
    prompts.adManagerExists.clear();
    prompts.logEvent.clear();
}

void AdsManager::installServices() {
    // The rules of the missions and the prompts that reach the ad manager.
    MissionServices& mission = MissionServices::of(engine());
    // The callbacks capture nothing and look the manager up on every call, so they hold no pointer
    // that could dangle and follow a change of instance.
    mission.logEvent.install([](const std::string& n) {
        if (AdsManager* m = Instance()) m->LogEvent(n);
    });
    mission.showRewardedAd.install([](const std::string& type, int amount) {
        if (AdsManager* m = Instance()) m->ShowRewardedAd(type, amount);
    });
    mission.showAds.install([] {
        if (AdsManager* m = Instance()) m->ShowAds();
    });
    PromptServices& prompts = PromptServices::of(engine());
    prompts.adManagerExists.install([] { return Instance() != nullptr; });
    prompts.logEvent.install([](const std::string& n) {
        if (AdsManager* m = Instance()) m->LogEvent(n);
    });
}

// --- Consent -------------------------------------------------------------

void AdsManager::storeConsent(int value) {
    if (rm::PrefStore* s = rm::PrefStore::active()) {
        s->setInt(kConsentKey, value);
        // Saved at once, so the answer survives even if the game ends right after. Without an
        // active store the answer is not kept.
        s->save();
    }
}

void AdsManager::AcceptConsent() {
    // Stored first, because SetConsentYes reads the answer back from the store instead of taking
    // it as an argument.
    storeConsent(1);
    gameObject().setActive(true);
    invoke("LoadNextScene", 1.0f, [this] { LoadNextScene(); });
    SetConsentYes();
}

void AdsManager::RejectConsent() {
    // The refusal follows the same path as acceptance: the game still moves on after a second, and
    // SetConsentYes finds the 0 and sends "false".
    storeConsent(0);
    gameObject().setActive(true);
    invoke("LoadNextScene", 1.0f, [this] { LoadNextScene(); });
    SetConsentYes();
}

void AdsManager::SetConsent(bool yes) {
    storeConsent(yes ? 1 : 0);
    SetConsentYes();
}

// Despite its name, this passes on the stored answer: 1 is sent as "true", while 0, a missing key
// or no store at all is sent as "false".
void AdsManager::SetConsentYes() {
    rm::PrefStore* s = rm::PrefStore::active();
    const int stored = s ? s->getInt(kConsentKey, 0) : 0;
    if (rm::AdsSystem* a = ads()) a->video().SetMetaData("gdpr", {{"consent", stored == 1 ? "true" : "false"}});
}

void AdsManager::LoadNextScene() {
    // loadScene reports an unknown scene by returning false; the game then stays in the current
    // scene and the error names the missing one.
    if (!engine().scenes().loadScene(nextSceneName)) rm::Log::error("the ad manager's next scene '" + nextSceneName + "' does not exist");
}

// --- Display SDK requests ------------------------------------------------

rm::AdRequest AdsManager::CreateAdRequest() const {
    rm::AdRequest r;
    r.keywords.push_back(RequestKeyword);
    return r;
}

void AdsManager::RequestBannerAd() {
    rm::AdsSystem* a = ads();
    if (!a) return;
    // The old banner is destroyed before its pointer is replaced, so two are not kept up at once.
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_shared<rm::BannerView>(a->display(), BannerID, rm::AdPosition::Bottom);
    // Copied once per request: switching debug logs later affects only adverts requested after
    // that.
    const bool on = ShowDebugLogs;
    // The handlers go on before LoadAd, because the events come from another thread and could
    // otherwise fire before anyone listens. The other requests keep the same order.
    bannerView->onLoaded(line(on, "On_Banner_Ad_Loaded"));
    bannerView->onFailedToLoad(errorLine(on, "On_Banner_Ad_Failed_Loading"));
    bannerView->onOpening(line(on, "On_Banner_Ad_Opening"));
    bannerView->onClosed(line(on, "On_Banner_Ad_Closed"));
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::RequestAndLoadInterstitialAd() {
    rm::AdsSystem* a = ads();
    if (!a) return;
    // An interstitial that is still loading is given up here as well, so its load does not carry
    // over to the new one.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = std::make_shared<rm::InterstitialAd>(a->display(), InterstitialID);
    const bool on = ShowDebugLogs;
    interstitialAd->onLoaded(line(on, "On_Interstitial_Ad_Loaded"));
    interstitialAd->onFailedToLoad(errorLine(on, "On_Interstitial_Ad_Failed_Loading"));
    interstitialAd->onOpening(line(on, "Interstitial advert opening"));
    interstitialAd->onClosed(line(on, "Interstitial advert closed"));
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdsManager::RequestAndLoadRewardedAd() {
    rm::AdsSystem* a = ads();
    if (!a) return;
    // The previous one is left as it is; only the new one is current.
    rewardedAd = std::make_shared<rm::RewardedAd>(a->display(), RewardedVideoID);
    const bool on = ShowDebugLogs;
    rewardedAd->onLoaded(line(on, "Rewarded_Ad_Loaded"));
    rewardedAd->onFailedToLoad(errorLine(on, "Rewarded_Ad_Load_Failed"));
    rewardedAd->onOpening(line(on, "Rewarded_Ad_Opening"));
    rewardedAd->onFailedToShow(errorLine(on, "Rewarded_Ad_Show_Fail"));
    rewardedAd->onClosed(line(on, "Rewarded_Ad_Closed"));
    // Earned on the SDK thread; paid on the main thread.
    rm::MainThreadExecutor& exec = a->display().executor();
    // The type and amount are not captured: payReward reads them when the posted step runs.
    // Posting also keeps the progress record off the SDK's thread.
    rewardedAd->onEarnedReward([this, token = aliveToken(), &exec, on](const rm::AdReward&) {
        exec.post(token, [this, on] {
            payReward();
            if (on) {
                rm::Log::debug("Display rewarded advert shown to the end");
                rm::Log::debug("Rewarded_Ad_Rewards_Event");
            }
        });
    });
    rewardedAd->LoadAd(CreateAdRequest());
}

// --- Showing ---------------------------------------------------------------

void AdsManager::ShowAds() {
    rm::AdsSystem* a = ads();
    // The flag alone is not enough, since the service can be missing; then the display advert gets
    // its turn.
    if (VideoInterAdsReady && a) {
        a->video().Show(InterstitialPlacementID, this);
        return;
    }
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
        return;
    }
    // A miss shows nothing in this call. It starts a load, so a later call can show the advert
    // once IsLoaded turns true.
    RequestAndLoadInterstitialAd();
    rm::Log::debug("Interstitial is not ready yet.");
    LogEvent("Add_Miss_ShowAd");
}

bool AdsManager::ShowRewardedAd(const std::string& type, int amount) {
    // Recorded before anything is shown, so the values are in place whichever SDK reports the
    // reward.
    rewardType = type;
    reward = amount;
    rm::AdsSystem* a = ads();
    if (VideoRewardedAdsReady && a) {
        a->video().Show(RewardedPlacementID, this);
        // True means that a show was asked for, not that the reward was earned; payment comes
        // later through a callback.
        return true;
    }
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return true;
    }
    RequestAndLoadRewardedAd();
    debug("rewarded Ad not available");
    return false;
}

void AdsManager::payReward() { Constants::RewardedAd(rewardType, reward); }

void AdsManager::LogEvent(const std::string& name) {
    (void)name;  // the event log has no channel beyond this line
    if (ShowDebugLogs) rm::Log::debug("LogSentBydralo");
}

bool AdsManager::IsRewardedAd() {
    // Only asks: unlike ShowRewardedAd(type, amount), it starts no load when nothing is ready.
    if (VideoRewardedAdsReady || (rewardedAd && rewardedAd->IsLoaded())) return true;
    debug("No RewardedVideo Available");
    return false;
}

void AdsManager::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdsManager::ShowDisplayRewardBasedVideo() {
    if (rewardedAd && rewardedAd->IsLoaded())
        rewardedAd->Show();
    else
        rm::Log::debug("Reward based video ad is not ready yet");
}

void AdsManager::ShowRewardedAd() {
    if (rewardedAd) rewardedAd->Show();
}

void AdsManager::ShowAd() {
    debug("Showing Ad: " + _gameId);
    if (rm::AdsSystem* a = ads()) a->video().Show(InterstitialPlacementID, this);
}

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
    rm::AdsSystem* a = ads();
    if (!a) return;
    rm::MainThreadExecutor& exec = a->display().executor();
    rm::RewardedInterstitialAd::Load(
        a->display(), RewardedInterstitialID, CreateAdRequest(),
        [this, token = aliveToken(), &exec](std::shared_ptr<rm::RewardedInterstitialAd> ad, rm::AdError error) {
            // Either sign of failure is enough, and the advert held from an earlier load stays
            // current.
            if (!ad || error != rm::AdError::None) {
                exec.post(token, [] {});
                return;
            }
            // Kept on the main thread, where the manager's fields live.
            exec.post(token, [this, ad, token, &exec] {
                // The step holds its own shared pointer, so the advert lives until it is stored
                // here even if the SDK lets go of it first.
                rewardedInterstitialAd = ad;
                ad->onOpening([token, &exec] { exec.post(token, [] {}); });
                ad->onClosed([this, token, &exec] {
                    exec.post(token, [] {});
                    // Dropped in a posted step rather than here: the callback belongs to the
                    // advert, and releasing the last pointer inside it could destroy the advert
                    // while its own handler runs.
                    exec.post(token, [this] { rewardedInterstitialAd.reset(); });
                });
                ad->onFailedToShow([this, token, &exec](rm::AdError) {
                    exec.post(token, [] {});
                    exec.post(token, [this] { rewardedInterstitialAd.reset(); });
                });
            });
        });
}

void AdsManager::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) return;
    rm::AdsSystem* a = ads();
    if (!a) return;
    rm::MainThreadExecutor& exec = a->display().executor();
    rewardedInterstitialAd->Show([token = aliveToken(), &exec](const rm::AdReward&) { exec.post(token, [] {}); });
}

// The banner is destroyed, not just hidden, so bringing it back takes a new RequestBannerAd.
void AdsManager::HideBanner() { DestroyBannerAd(); }

void AdsManager::DestroyBannerAd() {
    if (!bannerView) return;
    // Destroy tells the SDK and reset gives up the pointer; the null check above makes a second
    // call do nothing.
    bannerView->Destroy();
    bannerView.reset();
}

void AdsManager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// --- Video SDK ---------------------------------------------------------------

void AdsManager::LoadAdInterstitial() {
    rm::Log::debug("Loading Ad Interstitial: " + _gameId);
    // Only starts the load; the outcome arrives in onPlacementLoaded or onPlacementFailedToLoad.
    if (rm::AdsSystem* a = ads()) a->video().Load(InterstitialPlacementID, this);
}

void AdsManager::LoadAdRewarded() {
    rm::Log::debug("Loading Ad Rewarded: " + _gameId);
    if (rm::AdsSystem* a = ads()) a->video().Load(RewardedPlacementID, this);
}

void AdsManager::onInitializationComplete() { rm::Log::debug("Video ad SDK initialization complete."); }

void AdsManager::onInitializationFailed(rm::VideoInitError error, const std::string& message) {
    rm::Log::debug(fmt::format("Video ad SDK initialization failed: {} - {}", rm::videoErrorName(error), message));
}

void AdsManager::onPlacementLoaded(const std::string& id) {
    // Placements other than these two are ignored, so their loads change neither flag.
    if (id == InterstitialPlacementID)
        VideoInterAdsReady = true;
    else if (id == RewardedPlacementID)
        VideoRewardedAdsReady = true;
}

void AdsManager::onPlacementFailedToLoad(const std::string& id, rm::VideoLoadError error, const std::string& message) {
    rm::Log::debug(fmt::format("Error loading Ad Unit {}: {} - {}", id, rm::videoErrorName(error), message));
    rm::Log::error(fmt::format("Error{}", rm::videoErrorName(error)));
    // Lowering the flag sends later show requests to the display adverts; nothing here retries the
    // load.
    if (id == InterstitialPlacementID)
        VideoInterAdsReady = false;
    else if (id == RewardedPlacementID)
        VideoRewardedAdsReady = false;
}

void AdsManager::onShowFailure(const std::string& id, rm::VideoShowError error, const std::string& message) {
    rm::Log::debug(fmt::format("Error showing Ad Unit {}: {} - {}", id, rm::videoErrorName(error), message));
}

void AdsManager::onShowStart(const std::string&) {}
void AdsManager::onShowClick(const std::string&) {}

void AdsManager::onShowComplete(const std::string& id, rm::VideoCompletionState state) {
    // Only the rewarded placement watched to the end pays. A skipped video or a finished
    // interstitial returns here.
    if (id != RewardedPlacementID || state != rm::VideoCompletionState::Completed) return;
    rm::Log::debug("Video ad SDK: rewarded video completed");
    rm::Log::debug("Reward Area");
    payReward();
}

void AdsManager::describe(rm::Describer& d) const {
    rm::PrefStore* s = rm::PrefStore::active();
    // Three states: -1 means not answered yet, 0 refused and 1 accepted.
    d.field("isConsentYes", s && s->hasKey(kConsentKey) ? s->getInt(kConsentKey, 0) : -1);
    d.field("VideoInterAdsReady", VideoInterAdsReady);
    d.field("VideoRewardedAdsReady", VideoRewardedAdsReady);
    d.field("bannerLoaded", bannerView && bannerView->IsLoaded());
    d.field("interstitialLoaded", interstitialAd && interstitialAd->IsLoaded());
    d.field("rewardedLoaded", rewardedAd && rewardedAd->IsLoaded());
    d.field("rewardType", std::string_view(rewardType));
    d.field("reward", reward);
    if (rm::AdsSystem* a = ads()) {
        // What the video SDK was last told, shown beside the stored answer above so that the two
        // can be compared.
        d.field("consentSent", std::string_view(a->video().metaData("gdpr", "consent")));
        d.field("showing", a->stage().showing());
    }
}
