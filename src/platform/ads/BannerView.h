#pragma once
// A display banner: the smart size (the whole screen width, the height the
// SDK picks) at the bottom of the screen. Once loaded it goes up through
// the stage and stays until destroyed.

#include "platform/ads/DisplayAd.h"

namespace rm {

class BannerView : public DisplayAd {
public:
    BannerView(DisplayAdSdk& sdk, std::string adUnitId, AdPosition position);
    AdPosition position() const { return m_position; }
    bool visible() const { return m_visible; }
    void Hide();
    void Destroy();

private:
    AdPosition m_position;
    bool m_visible = false;
    void afterLoad() override;
};

} // namespace rm
