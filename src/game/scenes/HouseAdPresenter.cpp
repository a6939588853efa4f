/*
 * Draws the house adverts that the ads system's stage hands to its presenter. build() makes the
 * views hidden, awake() registers the component with the stage, and the stage's calls then fill in
 * the texts and art. update() does the running work: it sizes the banner and the bottom inset, and
 * polls the current full-screen advert for its countdown, progress and buttons. The buttons only
 * tell the advert to close or skip; the panel goes when update() finds the advert finished.
 */
#include "game/scenes/HouseAdPresenter.h"
#include "game/scenes/MenuKit.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// The return after the switch serves values outside the enumeration. With no default case, a
// compiler can still warn when a new kind is left out.
const char* artFor(rm::HouseAdKind kind) {
    switch (kind) {
    case rm::HouseAdKind::Range: return "crosshair";
    case rm::HouseAdKind::Campaign: return "star";
    case rm::HouseAdKind::ShopGun: return "scope";
    }
    return "star";
}

void setText(const rm::Ref<rm::Text>& t, const std::string& s) {
    if (rm::Text* x = t.get()) x->text = s;
}

// update() calls this every frame, so the object is touched only when its state really changes.
void show(const rm::Ref<rm::GameObject>& o, bool on) {
    if (rm::GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
}

} // namespace

// The limits apply to logical pixels and the result is in physical ones: 1440 pixels at scale 2
// are 720 logical, which gives 50 and so 100 pixels. Both limits are inclusive, and a scale of
// zero or less counts as 1.
float HouseAdPresenter::bannerHeight(float screenHeightPixels, float displayScale) {
    const float scale = displayScale > 0.0f ? displayScale : 1.0f;
    const float logical = screenHeightPixels / scale;
    return std::round((logical <= 400.0f ? 32.0f : logical <= 720.0f ? 50.0f : 90.0f) * scale);
}

HouseAdPresenter* HouseAdPresenter::build(rm::Scene& scene) {
    rm::GameObject* root = MenuKit::canvas(scene, "Adverts", 500);
    // The banner lies in the very strip that setInset() keeps free of the other canvases, so this
    // canvas has to reach into it.
    root->getComponent<rm::Canvas>()->fillsInset = true;
    auto* p = root->addComponent<HouseAdPresenter>();

    // The banner: the whole width, at the bottom, its height set each frame.
    rm::GameObject* strip = MenuKit::element(root, "Banner", {0, 0}, {0, 50});
    auto* rt = strip->getComponent<rm::RectTransform>();
    // Stretched between the left and right edges, so a sizeDelta width of 0 means the full width;
    // the pivot on the bottom edge makes a new height grow upwards.
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 0.0f};
    rt->pivot = {0.5f, 0.0f};
    strip->addComponent<rm::Image>()->color = MenuKit::kDarkTimber;
    rm::GameObject* rail = MenuKit::element(strip, "Rail", {0, 0}, {0, 3});
    auto* railRect = rail->getComponent<rm::RectTransform>();
    // Tied to the strip's top edge, so the rail follows when update() changes the height.
    railRect->anchorMin = {0.0f, 1.0f};
    railRect->anchorMax = {1.0f, 1.0f};
    rail->addComponent<rm::Image>()->color = MenuKit::kGold;
    MenuKit::image(strip, "Tag", {-560, 0}, {56, 30}, MenuKit::kGold);
    MenuKit::label(strip, "TagText", {-560, 0}, {56, 30}, "AD", 20.0f, true)->color = MenuKit::kInk;
    p->bannerArt = MenuKit::image(strip, "Art", {-490, 0}, {36, 36}, MenuKit::kParchment, "star");
    p->bannerHeadline = MenuKit::label(strip, "Headline", {-250, 0}, {400, 40}, "", 26.0f, true);
    p->bannerHeadline->color = MenuKit::kGold;
    p->bannerBody = MenuKit::label(strip, "Body", {260, 0}, {640, 40}, "", 20.0f);
    p->bannerBody->color = MenuKit::kParchment;
    // This has to come before the next line: the strip's own image is switched on last, so that
    // its setting stands whatever the sweep touched.
    for (rm::Image* img : strip->getComponentsInChildren<rm::Image>(true)) img->raycastTarget = false;
    strip->getComponent<rm::Image>()->raycastTarget = true;  // a tap on the banner stays on it
    strip->setActive(false);
    p->banner = strip;

    // The advert in front: a shade that takes every tap, and the bill.
    rm::GameObject* full = MenuKit::panel(root, "FullScreen", rm::Color(0.08f, 0.05f, 0.03f, 0.94f), false);
    full->addComponent<rm::CanvasGroup>()->ignoreParentGroups = true;
    rm::GameObject* box = &MenuKit::image(full, "Box", {0, 0}, {960, 540}, MenuKit::kParchment)->gameObject();
    MenuKit::image(box, "Frame", {0, 264}, {960, 12}, MenuKit::kTimber);
    MenuKit::image(box, "Foot", {0, -264}, {960, 12}, MenuKit::kTimber);
    p->tag = MenuKit::label(box, "Tag", {-380, 220}, {200, 40}, "ADVERT", 24.0f, true);
    p->tag->color = MenuKit::kRust;
    MenuKit::image(box, "ArtBack", {-250, 20}, {300, 300}, MenuKit::kTimber);
    p->art = MenuKit::image(box, "Art", {-250, 20}, {240, 240}, MenuKit::kGold, "star");
    p->headline = MenuKit::label(box, "Headline", {170, 90}, {500, 120}, "", 44.0f, true);
    p->body = MenuKit::label(box, "Body", {170, -20}, {500, 120}, "", 28.0f);
    p->countdown = MenuKit::label(box, "Countdown", {-100, -150}, {400, 40}, "", 24.0f);
    rm::Image* track = MenuKit::image(box, "Track", {0, -200}, {860, 16}, MenuKit::kShade);
    track->raycastTarget = false;
    p->progress = MenuKit::image(box, "Progress", {0, -200}, {860, 16}, MenuKit::kRust);
    // update() drives the bar through its fill amount, which needs the Filled type.
    p->progress->type = rm::ImageType::Filled;
    p->progress->raycastTarget = false;
    // The handlers hold a bare pointer to the presenter; that works because the buttons sit under
    // the object that carries it.
    p->closeButton = &MenuKit::button(box, "Close", {400, 220}, {120, 56}, "Close", [p] { p->OnClickClose(); },
                                      MenuKit::kDarkTimber)
                          ->gameObject();
    p->skipButton = &MenuKit::button(box, "Skip", {330, -150}, {260, 60}, "Skip (no reward)", [p] { p->OnClickSkip(); },
                                     MenuKit::kDarkTimber)
                         ->gameObject();
    // B and Escape close (or skip) as the buttons would, once they are up.
    p->closeButton->getComponent<rm::Button>()->cancels = true;
    p->skipButton->getComponent<rm::Button>()->cancels = true;
    p->fullScreen = full;
    return p;
}

void HouseAdPresenter::awake() {
    // Only a root object can be kept across scene loads, hence the test for a parent.
    if (!gameObject().parent()) engine().scenes().dontDestroyOnLoad(&gameObject());
    if (rm::AdsSystem* a = engine().service<rm::AdsSystem>()) {
        a->stage().setPresenter(this);
        // Whatever the SDKs had up before this presenter came.
        if (a->stage().bannerShown()) showBanner(a->stage().banner(), rm::AdPosition::Bottom);
        if (auto ad = a->stage().front()) present(ad);
    }
}

// The stage is cleared only if it still points here, so a presenter that registered later isn't
// cut off. The inset is given back in either case, or the other canvases would keep a gap for a
// banner that is gone.
void HouseAdPresenter::onDestroy() {
    if (rm::AdsSystem* a = engine().service<rm::AdsSystem>(); a && a->stage().presenter() == this)
        a->stage().setPresenter(nullptr);
    setInset(0.0f);
}

void HouseAdPresenter::setInset(float pixels) {
    if (rm::UiSystem* ui = engine().service<rm::UiSystem>()) ui->setBottomInset(pixels);
}

void HouseAdPresenter::showBanner(const rm::HouseAd& ad, rm::AdPosition) {
    m_bannerUp = true;
    setText(bannerHeadline, ad.headline);
    setText(bannerBody, ad.body);
    if (rm::Image* i = bannerArt.get()) i->sprite = artFor(ad.kind);
    show(banner, true);
    // Sets the height and the inset at once, so the strip doesn't show for a frame at its old
    // size.
    update();
}

void HouseAdPresenter::hideBanner() {
    m_bannerUp = false;
    show(banner, false);
    setInset(0.0f);
}

// The advert must not be null, as it is read straight away; awake() tests for that before it
// calls. It replaces the one held before, and the shared pointer keeps it alive until update()
// sees it finished.
void HouseAdPresenter::present(std::shared_ptr<rm::FullScreenAd> ad) {
    m_current = std::move(ad);
    const bool video = m_current->kind() == rm::FullScreenAd::Kind::RewardedVideo;
    setText(headline, m_current->creative().headline);
    setText(body, m_current->creative().body);
    setText(tag, video ? "REWARDED VIDEO" : "ADVERT");
    if (rm::Image* i = art.get()) i->sprite = artFor(m_current->creative().kind);
    show(fullScreen, true);
    update();
}

void HouseAdPresenter::update() {
    if (m_bannerUp) {
        rm::UiSystem* ui = engine().service<rm::UiSystem>();
        const rm::Vec2 screen = ui ? ui->screenSize() : rm::Vec2(1280.0f, 720.0f);
        // Worked out each frame, so a resized window or a changed display scale is followed.
        // Without a UI system the 1280 by 720 fallback gives 50 pixels.
        const float px = bannerHeight(screen.y, ui ? ui->displayScale() : 1.0f);
        setInset(px);
        rm::Canvas* c = gameObject().getComponent<rm::Canvas>();
        const float factor = c ? c->scaleFactor() : 1.0f;
        // The inset is in pixels but sizeDelta is in canvas units: 100 pixels at a scale factor of
        // 2 make 50.
        if (rm::GameObject* b = banner.get()) b->getComponent<rm::RectTransform>()->sizeDelta = {0.0f, px / factor};
    }
    if (!m_current) return;
    // Checked before the rest, so a finished advert is let go and its panel hidden without another
    // refresh of the views.
    if (m_current->finished()) {
        m_current.reset();
        show(fullScreen, false);
        return;
    }
    const bool video = m_current->kind() == rm::FullScreenAd::Kind::RewardedVideo;
    // Rounded up, so 1.2 s left reads as 2 and the count reaches 0 only when no time remains.
    const int left = int(std::ceil(m_current->remaining()));
    if (video)
        setText(countdown, left > 0 ? fmt::format("Reward in {} s", left) : "Reward earned");
    else
        setText(countdown, m_current->canClose() ? "" : fmt::format("You can close this in {} s", left));
    if (rm::Image* bar = progress.get()) bar->setFillAmount(float(m_current->elapsed() / m_current->length()));
    show(closeButton, m_current->canClose());
    show(skipButton, m_current->canSkip());
}

// A press may arrive when no advert is held, so the pointer is tested. The update shows the
// outcome at once instead of a frame later.
void HouseAdPresenter::OnClickClose() {
    if (m_current) m_current->close();
    update();
}

void HouseAdPresenter::OnClickSkip() {
    if (m_current) m_current->skip();
    update();
}

void HouseAdPresenter::describe(rm::Describer& d) const {
    d.field("banner", m_bannerUp);
    // An advert that finished since the last update is still held, so the pointer alone doesn't
    // prove that one is showing.
    d.field("showing", m_current && !m_current->finished());
    if (m_current) {
        d.field("kind", m_current->kind() == rm::FullScreenAd::Kind::RewardedVideo ? "rewarded" : "interstitial");
        d.field("elapsed", m_current->elapsed());
    }
}
