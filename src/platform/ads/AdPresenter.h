#pragma once
// How the simulated SDKs put a house advert on screen: the game installs
// one (drawn in its own look) on the AdsSystem. Main thread only. With no
// presenter the adverts still run their clocks and end as they would.

#include "platform/ads/AdTypes.h"

#include <memory>

namespace rm {

class FullScreenAd;

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // A banner strip across the whole width, at the bottom (or top).
    virtual void showBanner(const HouseAd& ad, AdPosition position) = 0;
    virtual void hideBanner() = 0;
    // In front of everything until ad->finished(); the presenter forwards
    // its close and skip buttons to the advert.
    virtual void present(std::shared_ptr<FullScreenAd> ad) = 0;
};

} // namespace rm
