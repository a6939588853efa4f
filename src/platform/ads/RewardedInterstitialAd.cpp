/*
 * Wraps the event-based load of an advert into one callback that receives either the advert or an
 * error.
 */
#include "platform/ads/RewardedInterstitialAd.h"

namespace rm {

void RewardedInterstitialAd::Load(DisplayAdSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback callback) {
    auto ad = std::make_shared<RewardedInterstitialAd>(sdk, adUnitId);
    // The advert keeps itself alive until its answer has come.
    auto cb = std::make_shared<LoadCallback>(std::move(callback));
    // The handlers hold the advert that holds them; clearing both after the answer breaks that
    // cycle, leaving the callback's receiver to own the advert.
    ad->onLoaded([ad, cb]() mutable {
        if (*cb) (*cb)(ad, AdError::None);
        ad->onLoaded(nullptr);
        ad->onFailedToLoad(nullptr);
    });
    ad->onFailedToLoad([ad, cb](AdError e) mutable {
        if (*cb) (*cb)(nullptr, e);
        ad->onLoaded(nullptr);
        ad->onFailedToLoad(nullptr);
    });
    ad->LoadAd(request);
}

} // namespace rm
