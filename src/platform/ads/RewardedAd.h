#pragma once
// A display rewarded advert: a 5 s house video; watched to the end it
// raises the earned-reward event (on the SDK thread), skipped it does not.

#include "platform/ads/DisplayAd.h"

namespace rm {

class RewardedAd : public DisplayAd {
public:
    using DisplayAd::DisplayAd;
    bool Show() { return beginShow(true, nullptr); }
};

} // namespace rm
