#pragma once
// A display rewarded interstitial: loaded through Load(), which answers with
// the advert or an error (on the SDK thread); shown with a reward callback
// that runs on the SDK thread when the video is watched to the end.

#include "platform/ads/DisplayAd.h"

#include <functional>

namespace rm {

class RewardedInterstitialAd : public DisplayAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, AdError)>;
    using DisplayAd::DisplayAd;

    static void Load(DisplayAdSdk& sdk, const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    bool Show(std::function<void(const AdReward&)> onReward) { return beginShow(true, std::move(onReward)); }
};

} // namespace rm
