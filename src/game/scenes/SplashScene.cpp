/*
 * Lays out the title card and starts the services that go with it. The ad manager's object is held
 * inactive while its advert ids, the consent dialog and the name of the next scene are filled in,
 * and is woken only when the dialog has its buttons. Their answers go back to the manager, which
 * leads on to the menu. The popup service has a function of its own, so it can be built without
 * the title card.
 */
#include "game/scenes/SplashScene.h"
#include "game/ads/AdsManager.h"
#include "game/frontend/GenericPopup.h"
#include "game/frontend/PromptDialogs.h"
#include "game/scenes/HouseAdPresenter.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/web/GameConfig.h"

namespace {

using K = MenuKit::Kind;

// Builds one dialog and collects the parts the popup service needs from it. The children are
// looked up by the names given in the layout, so the lookups must follow the layout call and the
// names must match it. The dialog starts with empty texts, and the record keeps the heading and
// description so they can be filled later.
GenericPopup::Popup popupRecord(rm::GameObject* root, const std::string& name) {
    rm::GameObject* panel = MenuKit::dialog(root, name, {560, 300}, "", "");
    GenericPopup::Popup p;
    p.popupName = name;
    p.panel = panel;
    p.heading = panel->findChild("Heading")->getComponent<rm::Text>();
    MenuKit::layout(panel, {
        {K::Label, "Description", {0, 10}, {500, 100}, ""},
        // B and Escape close the popup too.
        {K::Button, "Ok", {0, -100}, {200, 64}, "OK", {}, 0, {}, MenuKit::kBack},
    });
    p.description = panel->findChild("Description")->getComponent<rm::Text>();
    p.btn_ok = panel->findChild("Ok")->getComponent<rm::Button>();
    p.audio = rm::ClipLibrary::standard().get("popup");
    return p;
}

} // namespace

void SplashScene::buildPopupService(rm::Scene& scene) {
    // The popup service outlives its scene; it sits on a root of its own.
    rm::GameObject* popups = MenuKit::canvas(scene, "PopupService", 100);
    auto* service = popups->addComponent<GenericPopup>();
    service->startAudioSource = popups->addComponent<rm::AudioSource>();
    // Without this the source would be free to sound as soon as the scene wakes; it should wait
    // until a popup is shown.
    service->startAudioSource->setPlayOnAwake(false);
    // The strings become the popup names in the records, so they are keys and not texts for the
    // player.
    service->popups.push_back(popupRecord(popups, "complete"));
    service->popups.push_back(popupRecord(popups, "fail"));
}

void SplashScene::build(rm::SceneBuild& build) {
    rm::Scene& scene = build.scene();
    rm::GameObject* canvas = MenuKit::canvas(scene, "Splash");
    MenuKit::panel(canvas, "Background", MenuKit::kRust);
    MenuKit::layout(canvas, {
        {K::Image, "Mesa", {0, -170}, {1280, 380}, "", MenuKit::kTimber},
        {K::Heading, "Title", {0, 120}, {1000, 140}, "RED MESA", MenuKit::kParchment, 110},
        {K::Label, "Subtitle", {0, 20}, {900, 60}, "A tale of the frontier", MenuKit::kParchment, 34},
    });

    // The house adverts' views, then the ad manager: it asks for consent on
    // the first start and moves on to the menu once that is settled.
    HouseAdPresenter::build(scene);
    // The dialog is laid out in two steps: the body now, the buttons further down, because their
    // handler needs a reference to the finished dialog.
    rm::GameObject* consent = MenuKit::dialog(canvas, "Consent", {820, 440}, "A word about adverts", "");
    MenuKit::layout(consent, {{K::Label, "Body", {0, 40}, {740, 170},
                               "Red Mesa is free and shows adverts. May our advert partners use data from this "
                               "machine to choose adverts that suit you? You can change your mind in Settings.",
                               {}, 27}});
    rm::GameObject* managerRoot = scene.createObject("AdsManager");
    managerRoot->setActive(false);  // wakes once its settings are in
    auto* ads = managerRoot->addComponent<AdsManager>();
    const rm::AdvertIds& ids = rm::GameConfig::of(build.engine()).adverts;
    ads->BannerID = ids.bannerId;
    ads->InterstitialID = ids.interstitialId;
    ads->RewardedVideoID = ids.rewardedId;
    ads->VideoGameID = ids.videoGameId;
    ads->InterstitialPlacementID = ids.videoInterstitialPlacement;
    ads->RewardedPlacementID = ids.videoRewardedPlacement;
    ads->RewardedInterstitialID = ids.rewardedInterstitialId;
    ads->TestDeviceID = ids.testDeviceId;
    ads->RequestKeyword = ids.requestKeyword;
    ads->adsConcentPopup = consent;
    ads->nextSceneName = MainMenuScene::kName;
    // The answer takes the question away; the manager loads the menu a second later.
    rm::Ref<rm::GameObject> consentRef(consent);
    // The handler runs long after this function has returned, so it holds the reference by value.
    // The manager is looked up at the click, and both it and the dialog are checked, so an answer
    // after either has gone does nothing to it.
    auto answer = [consentRef](bool yes) {
        if (AdsManager* m = AdsManager::Instance()) yes ? m->AcceptConsent() : m->RejectConsent();
        if (rm::GameObject* c = consentRef.get()) c->setActive(false);
    };
    MenuKit::layout(consent, {
        {K::Button, "Accept", {-150, -140}, {260, 70}, "Yes, that's fine", MenuKit::kRust, 0, [answer] { answer(true); }},
        {K::Button, "Reject", {150, -140}, {260, 70}, "No, thank you", {}, 0, [answer] { answer(false); }},
    });
    // Must stay behind the button layout and the settings above, since waking the object lets the
    // manager start work with them.
    managerRoot->setActive(true);

    buildPopupService(scene);

    // The more-games loader: fetches the remote configuration once a run.
    PromptDialogs::buildMoreGames(scene, rm::GameConfig::of(build.engine()));
}
