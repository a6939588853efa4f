/*
 * Builds the prompt dialogs in code: small helpers make a positioned element, a label, a button
 * and a canvas with a hidden dialog, and the public builders combine them. The prompt component
 * sits on the root, which stays active, while only the dialog below it is hidden and shown. Button
 * handlers hold a Ref to the component and look it up at each press, so a press after the
 * component is gone does nothing. The quit tiles differ in that they are added to a dialog the
 * caller already has.
 */
#include "game/frontend/PromptDialogs.h"

#include "game/frontend/MoreGame.h"
#include "game/frontend/QuitGame_Manager.h"
#include "game/frontend/RateUS_Popup.h"
#include "game/frontend/RemoteDataConnector.h"
#include "game/frontend/UpDateGame.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

#include <functional>

using rm::Vec2;

namespace {

const rm::Color kParchment(0.93f, 0.86f, 0.70f, 1.0f);
const rm::Color kTimber(0.45f, 0.27f, 0.14f, 1.0f);
const rm::Color kGold(0.95f, 0.72f, 0.20f, 1.0f);
const rm::Color kShade(0.0f, 0.0f, 0.0f, 0.55f);

rm::GameObject* element(rm::Scene& scene, rm::GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    rm::GameObject* o = scene.createObject(name, parent);
    auto* rt = o->addComponent<rm::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

rm::Text* label(rm::Scene& scene, rm::GameObject* parent, const std::string& text, float size, const char* font, Vec2 pos, Vec2 box,
                rm::Color color) {
    rm::GameObject* o = element(scene, parent, "Label", pos, box);
    auto* t = o->addComponent<rm::Text>();
    t->text = text;
    t->fontSize = size;
    t->font = font;
    t->color = color;
    return t;
}

// The caption is optional: with an empty one no Label child is made, which the star buttons use to
// show only their picture. The handler is moved into the button's click event.
rm::Button* button(rm::Scene& scene, rm::GameObject* parent, const std::string& name, const std::string& caption, Vec2 pos,
                   Vec2 size, std::function<void()> onClick) {
    rm::GameObject* o = element(scene, parent, name, pos, size);
    o->addComponent<rm::Image>()->color = kTimber;
    auto* b = o->addComponent<rm::Button>();
    b->onClick.addListener(std::move(onClick));
    if (!caption.empty()) label(scene, o, caption, 26.0f, rm::Text::kSans, {0, 0}, size, kParchment);
    return b;
}

// A root canvas above the menus with a shaded, hidden dialog on it.
rm::GameObject* dialogRoot(rm::Scene& scene, const std::string& rootName, const std::string& dialogName, Vec2 size,
                           rm::GameObject*& dialog) {
    // Returns the root for the prompt component and hands the dialog back through the reference
    // parameter, which the caller then stores as the object to show and hide.
    rm::GameObject* root = scene.createObject(rootName);
    auto* canvas = root->addComponent<rm::Canvas>();
    canvas->sortOrder = PromptDialogs::kSortOrder;
    canvas->scaleMode = rm::CanvasScaleMode::FitReference;
    root->addComponent<rm::RectTransform>();
    dialog = scene.createObject(dialogName, root);
    dialog->addComponent<rm::RectTransform>()->stretchToParent();
    dialog->addComponent<rm::Image>()->color = kShade;  // catches taps meant for what lies below
    rm::GameObject* card = element(scene, dialog, "Card", {0, 0}, size);
    card->addComponent<rm::Image>()->color = kParchment;
    // Hidden last, and only the dialog: the root above it stays active for the component the
    // caller adds there.
    dialog->setActive(false);
    return root;
}

} // namespace

RateUS_Popup* PromptDialogs::buildRatePrompt(rm::Scene& scene) {
    rm::GameObject* dialog = nullptr;
    rm::GameObject* root = dialogRoot(scene, "RatePrompt", "RateDialog", {640, 380}, dialog);
    auto* prompt = root->addComponent<RateUS_Popup>();
    prompt->popUp = dialog;
    // The handlers below capture this Ref by value, so they do not depend on this function's
    // locals after it returns.
    const rm::Ref<RateUS_Popup> ref(prompt);
    label(scene, dialog, "Enjoying Red Mesa?", 40.0f, rm::Text::kSerif, {0, 130}, {600, 60}, kTimber);
    label(scene, dialog, "Tell us how many stars it earns, partner.", 24.0f, rm::Text::kSans, {0, 75}, {600, 40}, kTimber);
    // Stars are spaced 90 apart around the centre: star 1 is at (1 - 3) * 90 = -180, star 3 at 0
    // and star 5 at 180. At 72 wide they leave gaps of 18. Each handler captures its own star
    // number by value.
    for (int stars = 1; stars <= 5; ++stars) {
        rm::Button* star = button(scene, dialog, "Star" + std::to_string(stars), "", {float(stars - 3) * 90.0f, 0}, {72, 72}, [ref, stars] {
            if (RateUS_Popup* p = ref.get()) p->RateUs(stars);
        });
        // Reuses the Image that button() put there in the timber colour; the sprite and the gold
        // colour replace its plain look.
        auto* img = star->gameObject().getComponent<rm::Image>();
        img->sprite = "star";
        img->color = kGold;
    }
    button(scene, dialog, "Rate", "Rate now", {-130, -120}, {220, 64}, [ref] {
        if (RateUS_Popup* p = ref.get()) p->btnRateClick();
    });
    // "Not now" and "Later" are the prompts' way back (B, Escape).
    button(scene, dialog, "No", "Not now", {130, -120}, {220, 64}, [ref] {
        if (RateUS_Popup* p = ref.get()) p->btnNoClick();
    })->cancels = true;
    return prompt;
}

// With restrictUpdate set there is no Later button, so the dialog has no cancelling button, and
// Update moves to the centre. Otherwise the two sit at -120 and 120, which leaves 40 between
// buttons 200 wide.
UpDateGame* PromptDialogs::buildUpdatePrompt(rm::Scene& scene, bool restrictUpdate) {
    rm::GameObject* dialog = nullptr;
    rm::GameObject* root = dialogRoot(scene, "UpdatePrompt", "UpdateDialog", {600, 300}, dialog);
    auto* update = root->addComponent<UpDateGame>();
    update->upgradePopUp = dialog;
    update->restrictUpdate = restrictUpdate;
    const rm::Ref<UpDateGame> ref(update);
    label(scene, dialog, "A new version is out", 38.0f, rm::Text::kSerif, {0, 90}, {560, 60}, kTimber);
    label(scene, dialog, "Saddle up and update for the latest.", 24.0f, rm::Text::kSans, {0, 30}, {560, 40}, kTimber);
    button(scene, dialog, "Update", "Update", {restrictUpdate ? 0.0f : -120.0f, -80}, {200, 64}, [ref] {
        if (UpDateGame* u = ref.get()) u->btnUpdate();
    });
    if (!restrictUpdate)
        button(scene, dialog, "Cancel", "Later", {120, -80}, {200, 64}, [ref] {
            if (UpDateGame* u = ref.get()) u->btnCancel();
        })->cancels = true;
    return update;
}

MoreGame* PromptDialogs::buildMoreGames(rm::Scene& scene, const rm::GameConfig& config) {
    rm::GameObject* root = scene.createObject("MoreGames");
    // The connector is added and configured before MoreGame, so that it is already on the object
    // with its address when MoreGame comes to start the fetch.
    root->addComponent<RemoteDataConnector>()->configure(config);
    return root->addComponent<MoreGame>();
}

// The tiles all lie on the same spot and fill the same area, so only one may be active at a time;
// QuitGame_Manager::onEnable sees to that. With no links the manager is still added and simply has
// nothing to show.
QuitGame_Manager* PromptDialogs::addQuitTiles(rm::GameObject& quitDialog, const std::vector<std::string>& links) {
    rm::Scene& scene = *quitDialog.scene();
    // Between the question and the buttons, clear of both.
    rm::GameObject* tiles = element(scene, &quitDialog, "Tiles", {0, 5}, {520, 120});
    auto* quit = quitDialog.addComponent<QuitGame_Manager>();
    const rm::Ref<QuitGame_Manager> ref(quit);
    for (size_t i = 0; i < links.size(); ++i) {
        // Each handler keeps its own copy of the link, as the caller's list may be gone by the
        // time of the press.
        const std::string link = links[i];
        rm::Button* tile = button(scene, tiles, "Tile" + std::to_string(i), "More westerns", {0, 0}, {520, 120}, [ref, link] {
            if (QuitGame_Manager* q = ref.get()) q->OpenLink(link);
        });
        // Listing the tile here is what lets the manager hide it; an unlisted tile would stay
        // visible over the picked one.
        quit->Games.emplace_back(&tile->gameObject());
    }
    // The quit dialog may already be open: pick a tile now, as its next opening would.
    if (quitDialog.activeInHierarchy()) quit->onEnable();
    return quit;
}
