#pragma once
// The one way the game shows adverts and writes its event log. It sits in
// the splash scene and lives for the whole run: it asks for advertising
// consent on the first start, starts both advert SDKs, keeps a banner up
// and one advert of each kind loaded, and offers ShowAds (an interstitial,
// the video SDK first), ShowRewardedAd (paid through Constants::RewardedAd)
// and LogEvent.
//
// Threads: the display SDK calls back on a thread of its own; everything
// those callbacks change (the reward above all) is handed to the main
// thread through the SDK's executor, with this component as the owner, so
// a step that arrives after the manager is gone is dropped. The video SDK
// calls its listeners on the main thread. The pending reward is only ever
// touched on the main thread.
//
// The SDKs are the engine's AdsSystem; without one there are no adverts,
// and every request answers "not ready".

#include "platform/ads/VideoAdListeners.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <memory>
#include <string>

namespace rm {
class AdsSystem;
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
struct AdRequest;
} // namespace rm

class AdsManager : public rm::Component,
                   public rm::VideoInitListener,
                   public rm::VideoLoadListener,
                   public rm::VideoShowListener {
public:
    // Configuration (the splash scene fills these from the game's config).
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedVideoID;
    std::string VideoGameID;
    std::string InterstitialPlacementID;
    std::string RewardedPlacementID;
    std::string RewardedInterstitialID;
    std::string TestDeviceID;
    std::string RequestKeyword;
    bool _testMode = true;
    bool ShowDebugLogs = true;
    rm::Ref<rm::GameObject> adsConcentPopup;
    std::string nextSceneName = "LoadNextScene";

    // Run-time state.
    std::string _gameId;
    std::shared_ptr<rm::BannerView> bannerView;
    std::shared_ptr<rm::InterstitialAd> interstitialAd;
    std::shared_ptr<rm::RewardedAd> rewardedAd;
    std::shared_ptr<rm::RewardedInterstitialAd> rewardedInterstitialAd;
    bool VideoInterAdsReady = false;
    bool VideoRewardedAdsReady = false;

    static std::string rewardType;
    static int reward;
    static AdsManager* instance;
    // The live manager; looked up in the loaded scenes when not yet known.
    static AdsManager* Instance();

    // Stored consent: 1 accepted, 0 declined, absent not asked yet.
    static constexpr const char* kConsentKey = "isConsentYes";

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowAds();
    bool ShowRewardedAd(const std::string& type, int amount);
    void LogEvent(const std::string& name);

    void AcceptConsent();
    void RejectConsent();
    void SetConsentYes();
    void LoadNextScene();
    // The setting that withdraws or gives consent later.
    void SetConsent(bool yes);

    bool IsRewardedAd();
    void ShowInterstitialAd();
    void ShowDisplayRewardBasedVideo();
    void ShowRewardedAd();
    void ShowAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void HideBanner();
    void DestroyBannerAd();
    void DestroyInterstitialAd();

    rm::AdRequest CreateAdRequest() const;
    void RequestBannerAd();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void LoadAdInterstitial();
    void LoadAdRewarded();

    // Video SDK listeners (main thread).
    void onInitializationComplete() override;
    void onInitializationFailed(rm::VideoInitError error, const std::string& message) override;
    void onPlacementLoaded(const std::string& placementId) override;
    void onPlacementFailedToLoad(const std::string& placementId, rm::VideoLoadError error, const std::string& message) override;
    void onShowFailure(const std::string& placementId, rm::VideoShowError error, const std::string& message) override;
    void onShowStart(const std::string& placementId) override;
    void onShowClick(const std::string& placementId) override;
    void onShowComplete(const std::string& placementId, rm::VideoCompletionState state) override;

    void describe(rm::Describer& d) const override;

private:
    rm::AdsSystem* ads() const;
    void debug(const std::string& line) const;
    // Hands a step to the main thread through the display SDK's executor.
    void toMainThread(std::function<void()> step);
    void payReward();
    void storeConsent(int value);
    void installServices();
};
