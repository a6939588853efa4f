#pragma once
// A display interstitial: loaded once, shown once (a house interstitial,
// closable after 2 s).

#include "platform/ads/DisplayAd.h"

namespace rm {

class InterstitialAd : public DisplayAd {
public:
    using DisplayAd::DisplayAd;
    // Main thread; false (and a failed-to-show event) when it cannot show.
    bool Show() { return beginShow(false, nullptr); }
};

} // namespace rm
