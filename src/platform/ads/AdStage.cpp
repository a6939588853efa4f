/*
 * Hands out creatives in rotation and keeps the list of open full-screen adverts until they
 * finish. The presenter is optional: without one, adverts are still listed and ticked, and the
 * banner state is still recorded.
 */
#include "platform/ads/AdStage.h"
#include "platform/ads/AdPresenter.h"

#include <algorithm>

namespace rm {

// One default creative keeps the list from being empty, which nextCreative() needs for its modulo.
AdStage::AdStage() { m_creatives.push_back(HouseAd{HouseAdKind::Range, "House advert", ""}); }

AdStage::~AdStage() {
    for (auto& ad : m_showing) ad->cancel();
}

void AdStage::setCreatives(std::vector<HouseAd> creatives) {
    // An empty list is ignored, so the rotation always has something to return.
    if (creatives.empty()) return;
    m_creatives = std::move(creatives);
    m_next = 0;
}

HouseAd AdStage::nextCreative() {
    // With three creatives, m_next 4 picks index 1.
    HouseAd ad = m_creatives[m_next % m_creatives.size()];
    ++m_next;
    return ad;
}

std::shared_ptr<FullScreenAd> AdStage::open(FullScreenAd::Kind kind, std::function<void(FullScreenAd::End)> onEnd) {
    auto ad = std::make_shared<FullScreenAd>(kind, nextCreative(), m_outcome, std::move(onEnd));
    m_showing.push_back(ad);
    if (m_presenter) m_presenter->present(ad);
    return ad;
}

std::shared_ptr<FullScreenAd> AdStage::front() const {
    // Newest first, passing over finished adverts that tick() has yet to erase.
    for (auto it = m_showing.rbegin(); it != m_showing.rend(); ++it)
        if (!(*it)->finished()) return *it;
    return nullptr;
}

void AdStage::tick(double dt) {
    // A copy: an ending may open the next advert.
    std::vector<std::shared_ptr<FullScreenAd>> now = m_showing;
    // An advert opened by an ending is not in the copy, so its first tick comes next frame.
    for (auto& ad : now) ad->tick(dt);
    std::erase_if(m_showing, [](const std::shared_ptr<FullScreenAd>& a) { return a->finished(); });
}

void AdStage::showBanner(const HouseAd& ad, AdPosition position) {
    m_bannerShown = true;
    m_banner = ad;
    if (m_presenter) m_presenter->showBanner(ad, position);
}

void AdStage::hideBanner() {
    if (!m_bannerShown) return;
    m_bannerShown = false;
    if (m_presenter) m_presenter->hideBanner();
}

} // namespace rm
