#pragma once
// Where both SDKs show their house adverts: the game's presenter, the
// creatives they take turns with, the full-screen adverts in front (ticked
// once a frame on real time) and the outcome the next adverts take.
// Main thread only.

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"

#include <functional>
#include <memory>
#include <vector>

namespace rm {

class AdPresenter;

class AdStage {
public:
    AdStage();
    ~AdStage();
    AdStage(const AdStage&) = delete;
    AdStage& operator=(const AdStage&) = delete;

    void setPresenter(AdPresenter* presenter) { m_presenter = presenter; }
    AdPresenter* presenter() const { return m_presenter; }

    // The game's house adverts; each load takes the next one.
    void setCreatives(std::vector<HouseAd> creatives);
    HouseAd nextCreative();

    // How the adverts shown from now on end (config default, or a script's choice).
    void setOutcome(AdOutcome o) { m_outcome = o; }
    AdOutcome outcome() const { return m_outcome; }

    // Puts a full-screen advert in front; `onEnd` runs on the main thread when it goes.
    std::shared_ptr<FullScreenAd> open(FullScreenAd::Kind kind, std::function<void(FullScreenAd::End)> onEnd);
    // The advert in front, if any.
    std::shared_ptr<FullScreenAd> front() const;
    bool showing() const { return front() != nullptr; }
    void tick(double dt);

    void showBanner(const HouseAd& ad, AdPosition position);
    void hideBanner();
    bool bannerShown() const { return m_bannerShown; }
    const HouseAd& banner() const { return m_banner; }

private:
    AdPresenter* m_presenter = nullptr;
    std::vector<HouseAd> m_creatives;
    size_t m_next = 0;
    AdOutcome m_outcome = AdOutcome::Watch;
    std::vector<std::shared_ptr<FullScreenAd>> m_showing;
    bool m_bannerShown = false;
    HouseAd m_banner;
};

} // namespace rm
