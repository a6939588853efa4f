/*
 * Links a loaded display advert to the stage's banner strip, from load until it is hidden or
 * destroyed.
 */
#include "platform/ads/BannerView.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/DisplayAdSdk.h"

namespace rm {

BannerView::BannerView(DisplayAdSdk& sdk, std::string adUnitId, AdPosition position)
    : DisplayAd(sdk, std::move(adUnitId)), m_position(position) {}

void BannerView::afterLoad() {
    m_visible = true;
    m_sdk.stage().showBanner(creative(), m_position);
}

void BannerView::Hide() {
    // A view that has put nothing up must not take down another view's banner.
    if (!m_visible) return;
    m_visible = false;
    m_sdk.stage().hideBanner();
}

void BannerView::Destroy() {
    Hide();
    DisplayAd::Destroy();
}

} // namespace rm
