#include "game/missions/HudLayout.h"

#include "game/missions/HudFlash.h"
#include "game/missions/PressGuard.h"
#include "game/missions/UIController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/WeaponSet.h"

using rm::Color;
using rm::GameObject;
using rm::Vec2;

namespace {

const Color kParchment(0.93f, 0.86f, 0.70f, 0.95f);
const Color kTimber(0.36f, 0.22f, 0.12f, 0.95f);
const Color kInk(0.20f, 0.12f, 0.06f, 1.0f);
const Color kRed(0.70f, 0.16f, 0.10f, 1.0f);
const Color kGold(0.95f, 0.75f, 0.20f, 1.0f);

rm::RectTransform* rect(GameObject* o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* r = o->getComponent<rm::RectTransform>();
    if (!r) r = o->addComponent<rm::RectTransform>();
    r->setAnchors(anchor, anchor);
    r->pivot = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

void panel(GameObject* o, Color c) {
    auto* img = o->getComponent<rm::Image>();
    if (!img) img = o->addComponent<rm::Image>();
    img->color = c;
}

void text(GameObject* o, float size, bool heading = false, Color c = kInk) {
    auto* t = o->getComponent<rm::Text>();
    if (!t) t = o->addComponent<rm::Text>();
    t->fontSize = size;
    t->font = heading ? rm::Text::kSerif : rm::Text::kSans;
    t->color = c;
}

GameObject* button(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 pos,
                   std::function<void()> fn, GameObject* existing = nullptr) {
    GameObject* b = existing ? existing : parent->engine().createObject(name, parent);
    rect(b, anchor, pos, {220.0f, 56.0f});
    panel(b, kTimber);
    auto* btn = b->addComponent<rm::Button>();
    btn->targetGraphic = b->getComponent<rm::Image>();
    btn->onClick.addListener(std::move(fn));
    GameObject* label = b->engine().createObject("Label", b);
    label->addComponent<rm::RectTransform>()->stretchToParent();
    text(label, 24.0f, false, kParchment);
    label->getComponent<rm::Text>()->text = caption;
    return b;
}

const Color kTimberDark(0.22f, 0.13f, 0.07f, 1.0f);
const Color kRule(0.85f, 0.75f, 0.54f, 1.0f);

// Decoration behind a panel's own children: drawn first, never hit.
GameObject* backing(GameObject* parent, const char* name, Vec2 inset, Color c) {
    GameObject* o = parent->engine().createObject(name, parent);
    auto* r = o->addComponent<rm::RectTransform>();
    r->stretchToParent();
    r->sizeDelta = -inset;
    r->setAsFirstSibling();
    panel(o, c);
    o->getComponent<rm::Image>()->raycastTarget = false;
    return o;
}

// A timber frame around a parchment face with a pale rule inside its edge.
void dialog(GameObject* d, Vec2 size) {
    rect(d, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    panel(d, kTimberDark);
    // Made innermost first: each goes to the front of the list, behind the last.
    backing(d, "Paper", {30.0f, 30.0f}, kParchment);
    backing(d, "Rule", {24.0f, 24.0f}, kRule);
    backing(d, "Face", {14.0f, 14.0f}, kParchment);
}

void caption(GameObject* parent, const char* name, const std::string& words, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
             Color c, rm::TextAlignment align = rm::TextAlignment::MiddleCenter) {
    GameObject* o = parent->engine().createObject(name, parent);
    rect(o, anchor, pos, size);
    text(o, fontSize, false, c);
    auto* t = o->getComponent<rm::Text>();
    t->text = words;
    t->alignment = align;
}

void icon(GameObject* parent, const char* name, const char* sprite, Vec2 pos, Vec2 size, Color c) {
    GameObject* o = parent->engine().createObject(name, parent);
    rect(o, {0.5f, 0.5f}, pos, size);
    panel(o, c);
    auto* img = o->getComponent<rm::Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
}

}  // namespace

void HudLayout::apply(UIController& h) {
    GameObject& root = h.gameObject();
    auto* canvas = root.addComponent<rm::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    // Edge-anchored parts go out to the corners; the middle never clips.
    canvas->scaleMode = rm::CanvasScaleMode::FitReference;
    root.addComponent<rm::RectTransform>()->stretchToParent();
    UIController* hud = &h;

    // The bar along the top: wave, enemies, headshots, time, stars; ammo and health below.
    GameObject* bar = h.hudWaveText.object->parent();
    rect(bar, {0.5f, 1.0f}, {0.0f, -8.0f}, {1240.0f, 64.0f});
    panel(bar, Color(kTimber.r, kTimber.g, kTimber.b, 0.6f));
    backing(bar, "Edge", {6.0f, 6.0f}, Color(kTimberDark.r, kTimberDark.g, kTimberDark.b, 0.5f));
    float x = -560.0f;
    for (HudLabel* l : {&h.hudWaveText, &h.hudEnemyText, &h.hudHeadshotText, &h.hudTimeText}) {
        rect(l->object.get(), {0.5f, 0.5f}, {x, -7.0f}, {120.0f, 40.0f});
        text(l->object.get(), 28.0f, true, kParchment);
        x += 140.0f;
    }
    // What each figure counts, small above it.
    const Color small(kParchment.r, kParchment.g, kParchment.b, 0.75f);
    x = -560.0f;
    for (const char* word : {"WAVE", "ENEMIES", "HEADSHOTS", "TIME"}) {
        caption(bar, "Caption", word, {0.5f, 0.5f}, {x, 19.0f}, {130.0f, 18.0f}, 13.0f, small);
        x += 140.0f;
    }
    rect(h.ammoText.object.get(), {0.5f, 0.5f}, {540.0f, 0.0f}, {140.0f, 48.0f});
    text(h.ammoText.object.get(), 28.0f, true, kParchment);
    icon(bar, "AmmoIcon", "fire", {452.0f, 0.0f}, {30.0f, 30.0f}, kGold);
    for (size_t i = 0; i < h.hudLevelStar.size(); ++i) {
        GameObject* s = h.hudLevelStar[i].get();
        rect(s->parent(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 48.0f});
        rect(s, {0.5f, 0.5f}, {-50.0f + 50.0f * float(i), 0.0f}, {42.0f, 42.0f});
        panel(s, kGold);
        s->getComponent<rm::Image>()->sprite = "star";
    }
    for (size_t i = 0; i < h.playerHealthImage.size(); ++i) {
        GameObject* seg = h.playerHealthImage[i].object.get();
        GameObject* health = seg->parent();
        rect(health, {0.5f, 0.5f}, {300.0f, 0.0f}, {260.0f, 24.0f});
        if (i == 0) {
            backing(health, "Back", {-6.0f, -6.0f}, Color(0.16f, 0.09f, 0.05f, 0.8f));
            icon(bar, "Heart", "heart", {150.0f, 0.0f}, {30.0f, 30.0f}, Color(0.80f, 0.22f, 0.16f, 1.0f));
        }
        rect(seg, {0.5f, 0.5f}, {-104.0f + 52.0f * float(i), 0.0f}, {48.0f, 20.0f});
        panel(seg, kRed);
        auto* img = seg->getComponent<rm::Image>();
        img->type = rm::ImageType::Filled;
        img->fillMethod = rm::FillMethod::Horizontal;
    }
    GameObject* pause = button(&root, "PauseButton", "Pause", {1.0f, 1.0f}, {-16.0f, -80.0f}, [hud] { hud->OnCLickPause(); });
    // Part of play, not a menu: a pad pauses with Start and never selects it.
    pause->addComponent<rm::CanvasGroup>()->navigable = false;
    h.pauseButton = pause;

    // Start dialog.
    dialog(h.levelsStartDialog.get(), {720.0f, 360.0f});
    rect(h.startLevelText.object.get(), {0.5f, 0.5f}, {0.0f, 40.0f}, {640.0f, 200.0f});
    text(h.startLevelText.object.get(), 30.0f, true);
    button(h.levelsStartDialog.get(), "Start", "Start", {0.5f, 0.0f}, {0.0f, 24.0f}, [hud] { hud->OnCLickLevelStart(); });

    // Pause dialog: the ways on, then the look sensitivity with its number.
    dialog(h.pauseDialog.get(), {560.0f, 640.0f});
    caption(h.pauseDialog.get(), "Heading", "Paused", {0.5f, 0.5f}, {0.0f, 262.0f}, {400.0f, 56.0f}, 40.0f, kInk);
    h.pauseDialog->findChild("Heading")->getComponent<rm::Text>()->font = rm::Text::kSerif;
    struct Row {
        const char* name;
        const char* words;
        std::function<void()> fn;
    };
    const Row rows[] = {
        {"Resume", "Resume", [hud] { hud->OnCLickUnPause(); }},
        {"Restart", "Restart", [hud] { hud->OnCLickRestart(); }},
        {"Settings", "Settings", [hud] { hud->OnClickSettings(); }},
        {"ControlsLayout", "Controls layout", [hud] { hud->OnClickControlsLayout(); }},
    };
    float py = 190.0f;
    for (const Row& r : rows) {
        GameObject* b = button(h.pauseDialog.get(), r.name, r.words, {0.5f, 0.5f}, {0.0f, py}, r.fn);
        rect(b, {0.5f, 0.5f}, {0.0f, py}, {300.0f, 56.0f});
        py -= 68.0f;
    }
    h.pauseDialog->findChild("Resume")->getComponent<rm::Button>()->cancels = true;
    GameObject* home = button(h.pauseDialog.get(), "Home", "Main Menu", {0.5f, 0.5f}, {0.0f, -250.0f}, [hud] { hud->OnCLickHome(true); });
    rect(home, {0.5f, 0.5f}, {0.0f, -250.0f}, {300.0f, 56.0f});
    if (GameObject* s = h.sensitivitySlider.object.get()) {
        // A groove, its fill and a brass knob; the stored setting runs 0.2 to 1.
        rect(s, {0.5f, 0.5f}, {-40.0f, -160.0f}, {320.0f, 24.0f});
        panel(s, kTimberDark);
        caption(h.pauseDialog.get(), "SensitivityCaption", "Look sensitivity", {0.5f, 0.5f}, {0.0f, -118.0f}, {360.0f, 32.0f},
                22.0f, kInk);
        caption(h.pauseDialog.get(), "SensitivityValue", "", {0.5f, 0.5f}, {175.0f, -160.0f}, {90.0f, 36.0f}, 24.0f, kInk);
        h.sensitivityValue.object = h.pauseDialog->findChild("SensitivityValue");
        GameObject* fill = s->engine().createObject("Fill", s);
        auto* fr = fill->addComponent<rm::RectTransform>();
        fr->stretchToParent();
        panel(fill, kRed);
        fill->getComponent<rm::Image>()->raycastTarget = false;
        GameObject* area = s->engine().createObject("HandleArea", s);
        area->addComponent<rm::RectTransform>()->stretchToParent();
        GameObject* knob = s->engine().createObject("Handle", area);
        rect(knob, {0.5f, 0.5f}, {0.0f, 0.0f}, {28.0f, 40.0f});
        panel(knob, kGold);
        auto* slider = s->addComponent<rm::Slider>();
        slider->setMinValue(0.2f);
        slider->setMaxValue(1.0f);
        slider->fillRect = fr;
        slider->handleRect = knob->getComponent<rm::RectTransform>();
        slider->onValueChanged.addListener([hud](float v) { hud->showSensitivity(v); });
    }

    // Game over and the result screen come up mid-fight: their buttons wait a moment.
    for (GameObject* d : {h.gameOverDialog.get(), h.levelCompleteDialog.get()})
        if (d) d->addComponent<PressGuard>();

    // Game over.
    dialog(h.gameOverDialog.get(), {800.0f, 400.0f});
    rect(h.gameOverMessage.object.get(), {0.5f, 0.5f}, {0.0f, 80.0f}, {640.0f, 160.0f});
    text(h.gameOverMessage.object.get(), 32.0f, true, kRed);
    button(h.gameOverDialog.get(), "Revive", "Revive (video)", {0.5f, 0.0f}, {-240.0f, 24.0f},
           [hud] { hud->Revive(); }, h.R.get());
    rect(h.G.get(), {0.5f, 0.0f}, {-240.0f, 24.0f}, {220.0f, 56.0f});
    button(h.gameOverDialog.get(), "Replay", "Replay", {0.5f, 0.0f}, {0.0f, 24.0f}, [hud] { hud->OnCLickReplay(); });
    button(h.gameOverDialog.get(), "Home", "Main Menu", {0.5f, 0.0f}, {240.0f, 24.0f}, [hud] { hud->OnCLickHome(false); });

    // Result screen.
    dialog(h.levelCompleteDialog.get(), {980.0f, 480.0f});
    float y = 100.0f;
    const char* captions[] = {"Reward", "Headshots", "Time"};
    int row = 0;
    for (HudLabel* l : {&h.CashText, &h.headshotText, &h.usedTimeText}) {
        rect(l->object.get(), {0.5f, 0.5f}, {170.0f, y}, {300.0f, 48.0f});
        text(l->object.get(), 30.0f, true);
        l->object->getComponent<rm::Text>()->alignment = rm::TextAlignment::MiddleLeft;
        caption(h.levelCompleteDialog.get(), "Caption", captions[row++], {0.5f, 0.5f}, {-150.0f, y}, {260.0f, 48.0f}, 24.0f,
                Color(kInk.r, kInk.g, kInk.b, 0.7f), rm::TextAlignment::MiddleRight);
        y -= 56.0f;
    }
    for (size_t i = 0; i < h.playerLevelStar.size(); ++i) {
        GameObject* s = h.playerLevelStar[i].get();
        rect(s->parent(), {0.5f, 1.0f}, {0.0f, -30.0f}, {280.0f, 80.0f});
        if (i == 0)
            for (int k = 0; k < 3; ++k)  // the empty sockets the won stars fill
                icon(s->parent(), "Socket", "star", {-90.0f + 90.0f * float(k), 0.0f}, {76.0f, 76.0f}, Color(0.55f, 0.45f, 0.30f, 0.5f));
        rect(s, {0.5f, 0.5f}, {-90.0f + 90.0f * float(i), 0.0f}, {76.0f, 76.0f});
        panel(s, kGold);
        s->getComponent<rm::Image>()->sprite = "star";
        s->getComponent<rm::RectTransform>()->setAsLastSibling();
    }
    // Next, replay or home, and the cash offer.
    button(h.levelCompleteDialog.get(), "NextLevel", "Next Level", {0.5f, 0.0f}, {-345.0f, 24.0f},
           [hud] { hud->OnCLickNext(); }, h.NextLevel.get());
    button(h.levelCompleteDialog.get(), "Replay", "Replay", {0.5f, 0.0f}, {-115.0f, 24.0f}, [hud] { hud->OnCLickReplay(); });
    button(h.levelCompleteDialog.get(), "WatchVideo", "Double Cash", {0.5f, 0.0f}, {115.0f, 24.0f},
           [hud] { hud->OnCLickWatchVideo(); }, h.DR.get());
    button(h.levelCompleteDialog.get(), "Home", "Main Menu", {0.5f, 0.0f}, {345.0f, 24.0f}, [hud] { hud->OnCLickHome(false); });

    // The scope picture while zoomed; the HUD keeps its sprite in step with the weapon set.
    if (h.playerWeapon && h.playerWeapon->zoomOverlay) {
        // Square, so round sights stay round; dark bands fill the sides.
        GameObject* zoom = h.playerWeapon->zoomOverlay.get();
        rect(zoom, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 720.0f});
        auto* img = zoom->addComponent<rm::Image>();
        img->raycastTarget = false;
        const Color dark(0.05f, 0.04f, 0.03f, 1.0f);
        img->color = dark;
        for (float side : {-1.0f, 1.0f}) {
            GameObject* band = zoom->engine().createObject(side < 0 ? "Left" : "Right", zoom);
            rect(band, {side < 0 ? 0.0f : 1.0f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 720.0f});
            band->getComponent<rm::RectTransform>()->pivot = {side < 0 ? 1.0f : 0.0f, 0.5f};
            panel(band, dark);
            band->getComponent<rm::Image>()->raycastTarget = false;
        }
    }
    if (GameObject* o = h.loading.get()) {
        o->addComponent<rm::RectTransform>()->stretchToParent();
        panel(o, Color(0.1f, 0.06f, 0.03f, 1.0f));
    }
    // A headshot: a red blink at the edges and the word, gone in a moment.
    if (GameObject* o = h.headShotEffect.get()) {
        o->addComponent<rm::RectTransform>()->stretchToParent();
        o->addComponent<HudFlash>();
        const float edge = 90.0f;
        const struct { Vec2 anchor, size; } edges[] = {
            {{0.5f, 1.0f}, {1400.0f, edge}}, {{0.5f, 0.0f}, {1400.0f, edge}},
            {{0.0f, 0.5f}, {edge, 800.0f}}, {{1.0f, 0.5f}, {edge, 800.0f}}};
        for (const auto& e : edges) {
            GameObject* band = o->engine().createObject("Edge", o);
            rect(band, e.anchor, {0.0f, 0.0f}, e.size);
            panel(band, Color(0.75f, 0.08f, 0.05f, 0.35f));
            band->getComponent<rm::Image>()->raycastTarget = false;
        }
        GameObject* word = o->engine().createObject("Word", o);
        rect(word, {0.5f, 0.5f}, {0.0f, 120.0f}, {600.0f, 80.0f});
        text(word, 54.0f, true, kGold);
        word->getComponent<rm::Text>()->text = "HEADSHOT!";
    }
}
