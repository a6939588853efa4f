#include "game/scenes/SplashScene.h"
#include "game/frontend/GenericPopup.h"
#include "game/frontend/LoadLevel.h"
#include "game/frontend/PromptDialogs.h"
#include "game/scenes/MenuKit.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/web/GameConfig.h"

namespace {

GenericPopup::Popup popupRecord(rm::GameObject* root, const std::string& name) {
    rm::GameObject* panel = MenuKit::dialog(root, name, {560, 300}, "", "");
    GenericPopup::Popup p;
    p.popupName = name;
    p.panel = panel;
    p.heading = panel->findChild("Heading")->getComponent<rm::Text>();
    p.description = MenuKit::label(panel, "Description", {0, 10}, {500, 100}, "", 28.0f);
    rm::Button* ok = MenuKit::button(panel, "Ok", {0, -100}, {200, 64}, "OK", nullptr);
    ok->cancels = true;  // B and Escape close the popup too
    p.btn_ok = ok;
    p.audio = rm::ClipLibrary::standard().get("popup");
    return p;
}

} // namespace

void SplashScene::buildPopupService(rm::Scene& scene) {
    // The popup service outlives its scene; it sits on a root of its own.
    rm::GameObject* popups = MenuKit::canvas(scene, "PopupService", 100);
    auto* service = popups->addComponent<GenericPopup>();
    service->startAudioSource = popups->addComponent<rm::AudioSource>();
    service->startAudioSource->setPlayOnAwake(false);
    service->popups.push_back(popupRecord(popups, "complete"));
    service->popups.push_back(popupRecord(popups, "fail"));
}

void SplashScene::build(rm::SceneBuild& build) {
    rm::Scene& scene = build.scene();
    rm::GameObject* canvas = MenuKit::canvas(scene, "Splash");
    MenuKit::panel(canvas, "Background", MenuKit::kRust);
    MenuKit::image(canvas, "Mesa", {0, -170}, {1280, 380}, MenuKit::kTimber);
    MenuKit::label(canvas, "Title", {0, 120}, {1000, 140}, "RED MESA", 110.0f, true)->color = MenuKit::kParchment;
    MenuKit::label(canvas, "Subtitle", {0, 20}, {900, 60}, "A tale of the frontier", 34.0f)->color = MenuKit::kParchment;
    canvas->addComponent<LoadLevel>();

    buildPopupService(scene);

    // The more-games loader: fetches the remote configuration once a run.
    PromptDialogs::buildMoreGames(scene, rm::GameConfig::active());
}
