#pragma once
// The game's own look for the house adverts of the simulated SDKs: a
// banner strip across the bottom of every screen (the other canvases lay
// out above it, so it never covers a button), and the full-screen advert:
// an interstitial whose Close button comes after 2 s, or a 5 s rewarded
// video with a Skip button that forfeits the reward. It sits on a canvas
// of its own above every other, kept for the whole run.

#include "platform/ads/AdPresenter.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <memory>

namespace rm {
class FullScreenAd;
class Image;
class Scene;
class Text;
} // namespace rm

class HouseAdPresenter : public rm::Component, public rm::AdPresenter {
public:
    rm::Ref<rm::GameObject> banner;
    rm::Ref<rm::Text> bannerHeadline;
    rm::Ref<rm::Text> bannerBody;
    rm::Ref<rm::Image> bannerArt;
    rm::Ref<rm::GameObject> fullScreen;
    rm::Ref<rm::Text> headline;
    rm::Ref<rm::Text> body;
    rm::Ref<rm::Image> art;
    rm::Ref<rm::Text> tag;
    rm::Ref<rm::Text> countdown;
    rm::Ref<rm::Image> progress;
    rm::Ref<rm::GameObject> closeButton;
    rm::Ref<rm::GameObject> skipButton;

    // The "Adverts" root with its canvas, views and this component.
    static HouseAdPresenter* build(rm::Scene& scene);
    // The smart banner's height for a screen: 32, 50 or 90 logical pixels.
    static float bannerHeight(float screenHeightPixels, float displayScale);

    void awake() override;
    void onDestroy() override;
    void update() override;

    void showBanner(const rm::HouseAd& ad, rm::AdPosition position) override;
    void hideBanner() override;
    void present(std::shared_ptr<rm::FullScreenAd> ad) override;

    void OnClickClose();
    void OnClickSkip();
    void describe(rm::Describer& d) const override;

private:
    std::shared_ptr<rm::FullScreenAd> m_current;
    bool m_bannerUp = false;
    void setInset(float pixels);
};
