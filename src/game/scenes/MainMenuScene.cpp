#include "game/scenes/MainMenuScene.h"
#include "game/ads/AdConsentSetting.h"
#include "game/effects/RoundMovement.h"
#include "game/frontend/DesktopSettingsPanel.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LevelSelectionSherif.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LoadingGame_Manager.h"
#include "game/frontend/MainMenuButton.h"
#include "game/frontend/MainUIController.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/PromptDialogs.h"
#include "game/frontend/_MoreGames.h"
#include "game/frontend/QualityAndSound.h"
#include "game/frontend/QualitySettings.h"
#include "game/frontend/WeaponSelection.h"
#include "game/frontend/WeaponStatus.h"
#include "game/missions/LevelLoader.h"
#include "game/missions/MissionHooks.h"
#include "game/missions/MissionServices.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/GunModels.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/ShopTurntable.h"
#include "game/scenes/WesternArt.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/input/BindingTable.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"
#include "platform/shooter/GunCatalog.h"

#include <fmt/format.h>

using rm::GameObject;
using rm::Ref;
using rm::Vec2;

// The level records of both lists and of the gameplay scene are keyed alike.
static_assert(LevelSelection::kGangsterBase == GameplayScene::kGangsterLevelBase);

namespace {

// What the builders of the parts share: the controller every button talks to.
struct Menu {
    rm::Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    MainUIController* ui = nullptr;
};

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The panel's way back: B and Escape press it when it is the frontmost on screen.
rm::Button* back(rm::Button* b) {
    b->cancels = true;
    return b;
}

GameObject* mainMenuPanel(Menu& m) {
    MainUIController* ui = m.ui;
    GameObject* p = MenuKit::panel(m.canvas, "MainMenu", MenuKit::kRust);
    MenuKit::image(p, "Mesa", {0, -200}, {1280, 320}, MenuKit::kTimber);
    // Edge to edge, however the layout is scaled to leave the banner room.
    if (auto* mesa = p->findChild("Mesa")->getComponent<rm::RectTransform>()) mesa->anchorMin.x = 0.0f, mesa->anchorMax.x = 1.0f, mesa->sizeDelta.x = 0.0f;
    MenuKit::label(p, "Title", {0, 250}, {900, 120}, "RED MESA", 96.0f, true)->color = MenuKit::kParchment;
    MenuKit::image(p, "CashIcon", {470, 310}, {48, 48}, MenuKit::kGold, "star");
    ui->totalCash = MenuKit::label(p, "Cash", {560, 310}, {140, 50}, "0", 32.0f);
    ui->totalCash->color = MenuKit::kParchment;
    MenuKit::button(p, "Sheriff", {-170, 110}, {300, 90}, "Sheriff", [ui] { ui->OnClickPlaySherif(); });
    MenuKit::button(p, "Gangster", {170, 110}, {300, 90}, "Gangster", [ui] { ui->OnClickPlayGangster(); });
    MenuKit::button(p, "FreeCash", {-170, 0}, {300, 70}, "Free Cash", [ui] { ui->FreeCash(); }, MenuKit::kGold);
    MenuKit::button(p, "Settings", {170, 0}, {300, 70}, "Settings", nullptr);
    MenuKit::button(p, "RateUs", {-330, -290}, {180, 56}, "Rate Us", [ui] { ui->OnClickRateUs(); });
    MenuKit::button(p, "MoreGames", {-110, -290}, {200, 56}, "More Games", [ui] { ui->OnClickMoreGames(); });
    MenuKit::button(p, "Privacy", {110, -290}, {200, 56}, "Privacy", [ui] { ui->OnClickPrivacyPolicyDialog(); });
    back(MenuKit::button(p, "Exit", {330, -290}, {180, 56}, "Exit", [ui] { ui->OnClickExit(); }, MenuKit::kDarkTimber));
    return p;
}

// One campaign's level list, from its level records.
GameObject* levelList(Menu& m, int campaign, GameObject* gunSelection) {
    const char* file = campaign == 0 ? "sheriff" : "gangster";
    GameObject* p = MenuKit::panel(m.canvas, campaign == 0 ? "SherifLevels" : "GangsterLevels", MenuKit::kParchment, false);
    auto* list = p->addComponent<LevelSelectionSherif>();
    list->SorG = campaign;
    MenuKit::label(p, "Title", {0, 300}, {900, 80}, campaign == 0 ? "The Sheriff" : "The Gangster", 56.0f, true);
    list->totalCash = MenuKit::label(p, "Cash", {540, 310}, {160, 50}, "0", 32.0f);
    MainUIController* ui = m.ui;
    back(MenuKit::button(p, "Back", {-540, -300}, {160, 60}, "Back", [ui] { ui->OnClickBack(); }));

    std::string error;
    std::optional<CampaignData> data = LevelLoader::load(LevelLoader::pathFor(file), error);
    if (!data) {
        rm::Log::error("level list: " + error);
        return p;
    }
    GameObject* levels = MenuKit::element(p, "Levels", {0, 0}, {1200, 520});
    auto* tapSource = p->addComponent<rm::AudioSource>(rm::ClipLibrary::standard().get("ui_tap"));
    tapSource->setPlayOnAwake(false);
    Ref<GameObject> gunRef(gunSelection), panelRef(p);
    const int perRow = 4;
    for (int n = 0; n < int(data->levels.size()); ++n) {
        Vec2 at{-435.0f + 290.0f * float(n % perRow), 170.0f - 200.0f * float(n / perRow)};
        rm::Button* b = MenuKit::button(levels, std::to_string(n), at, {260, 170}, "", nullptr);
        GameObject* bo = &b->gameObject();
        MenuKit::label(bo, "Number", {0, 55}, {240, 50}, fmt::format("Level {}", n + 1), 30.0f, true)->color =
            MenuKit::kParchment;
        rm::Text* name = MenuKit::label(bo, "Name", {0, 15}, {240, 36}, data->levels[size_t(n)].name, 22.0f);
        name->color = MenuKit::kParchment;
        GameObject* stars = MenuKit::element(bo, "Stars", {0, -28}, {180, 44});
        auto* sel = bo->addComponent<LevelSelection>();
        sel->levelNo = GameplayScene::generalLevelIndex(campaign, n);
        sel->campaign = list;
        sel->source = tapSource;
        sel->starPanel = stars;
        for (int s = 0; s < 3; ++s)
            sel->star.push_back(&MenuKit::image(stars, std::to_string(s), {-55.0f + 55.0f * float(s), 0}, {44, 44},
                                                MenuKit::kGold, "star")
                                     ->gameObject());
        sel->levelTimeText = MenuKit::label(bo, "Time", {0, -68}, {240, 30}, "--:--", 22.0f);
        sel->levelTimeText->color = MenuKit::kParchment;
        GameObject* lock = &MenuKit::image(bo, "Lock", {0, 0}, {90, 90}, MenuKit::kParchment, "lock")->gameObject();
        lock->getComponent<rm::Image>()->raycastTarget = false;
        sel->levelLock = lock;
        list->levels.push_back(b);
        if (n > 0) {
            list->levelName.push_back(name);
            list->lockIcon.push_back(lock);
        }
        b->onClick.addListener([list, sel, n, panelRef, gunRef] {
            list->levelSelect(n);
            sel->loadLevel();
            show(panelRef.get(), false);
            show(gunRef.get(), true);
        });
    }
    return p;
}

// The gun's model on a turntable under its display object, so it shows and
// hides with it, seen by a camera of its own that is drawn over the panel
// inside the box. The model is scaled to fit the box all the way round,
// whatever its length; at rest it lies side-on, barrel to the right.
void turntable(Menu& m, GameObject* display, rm::RectTransform* box, GunKind kind) {
    constexpr float kDistance = 6.0f, kPitch = 14.0f, kHalfWidth = 1.22f;  // in turning-circle radii
    const rm::Vec2 boxSize = box->sizeDelta;
    rm::Scene& s = *m.scene;
    GameObject* rig = s.createObject("Turntable", display);
    GameObject* pivot = s.createObject("Pivot", rig);
    auto* turn = pivot->addComponent<RoundMovement>();
    turn->primary = pivot;
    turn->axis = rm::kUp;
    turn->smooth = 12.0f;  // 18 degrees a second: once round in 20 s
    GameObject* gun = GunModels::build(s, pivot, kind, WesternArt::kLayerShop, false);
    rm::Bounds bounds;
    for (rm::MeshRenderer* r : gun->getComponentsInChildren<rm::MeshRenderer>(true))
        if (r->mesh()) bounds.expand(r->mesh()->bounds());
    // Wide enough for its turning circle, low enough for its height (the
    // circle tilts towards the viewer), whichever is tighter.
    const rm::Vec3 half = bounds.valid() ? bounds.extents() : rm::Vec3(0.5f);
    const float radius = std::max(std::hypot(half.x, half.z), 0.01f);
    const float pitch = glm::radians(kPitch);
    const float halfHeight = kHalfWidth * boxSize.y / boxSize.x;
    const float scale = std::min(1.0f / radius, 0.85f * halfHeight / (half.y * std::cos(pitch) + radius * std::sin(pitch)));
    const rm::Quat sideOn = rm::angleAxis(90.0f, rm::kUp);
    gun->transform().setLocalRotation(sideOn);
    gun->transform().setLocalScale(rm::Vec3(scale));
    gun->transform().setLocalPosition(-(sideOn * (bounds.valid() ? bounds.center() : rm::Vec3(0.0f))) * scale);

    GameObject* eye = s.createObject("Camera", rig);
    eye->transform().setLocalPosition(rm::Vec3(0.0f, std::sin(pitch), -std::cos(pitch)) * kDistance);
    eye->transform().setLocalRotation(rm::lookRotation(rm::Vec3(0.0f, -std::sin(pitch), std::cos(pitch))));
    auto* cam = eye->addComponent<rm::Camera>();
    cam->drawOverUi = true;
    cam->clearFlags = rm::ClearFlags::DepthOnly;
    cam->worldView = false;
    cam->cullingMask = 1u << WesternArt::kLayerShop;
    cam->fieldOfView = glm::degrees(2.0f * std::atan(halfHeight / kDistance));
    cam->nearClipPlane = kDistance - 2.0f;
    cam->farClipPlane = kDistance + 2.0f;
    cam->setEnabled(false);  // until a frame has placed it over the box
    auto* view = eye->addComponent<ShopTurntable>();
    view->camera = cam;
    view->box = box;

    // A warm lamp over the viewer's left shoulder; the shop has no other light.
    GameObject* lamp = s.createObject("Lamp", rig);
    lamp->transform().setLocalRotation(rm::lookRotation(glm::normalize(rm::Vec3(0.45f, -0.6f, 0.65f))));
    auto* light = lamp->addComponent<rm::Light>(rm::LightType::Directional);
    light->color = rm::Vec3(1.0f, 0.9f, 0.76f);
    light->intensity = 1.1f;
}

// One gun's display object: model on a turntable, name, buy and play buttons, price.
GameObject* gunDisplay(Menu& m, GameObject* parent, const rm::GunSpec& gun, bool primary) {
    GameObject* o = MenuKit::element(parent, std::to_string(gun.id), {0, 0}, {1280, 720});
    o->getComponent<rm::RectTransform>()->stretchToParent();
    const std::optional<GunKind> kind = GunModels::forRoster(gun.roster);
    // Clear of the gun buttons and their highlight above and the name below.
    rm::Image* model = MenuKit::image(o, "Model", {0, 66}, {420, 172}, MenuKit::kDarkTimber,
                                      kind ? "" : primary ? "scope" : "crosshair");
    model->raycastTarget = false;
    if (kind) {
        // A pale cloth in a timber frame, so blued steel and walnut both stand out.
        MenuKit::image(&model->gameObject(), "Cloth", {0, 0}, {404, 156}, rm::Color(0.80f, 0.70f, 0.53f, 1.0f))
            ->raycastTarget = false;
        turntable(m, o, model->gameObject().getComponent<rm::RectTransform>(), *kind);
    } else {
        auto* turn = model->gameObject().addComponent<RoundMovement>();
        turn->primary = &model->gameObject();
        turn->PorS = true;
    }
    MenuKit::label(o, "Name", {0, -50}, {500, 50}, gun.name, 36.0f, true);
    auto* status = o->addComponent<WeaponStatus>();
    status->isPrimary = primary;
    status->gunID = gun.id;
    status->gunPrice = gun.price;
    status->POnOff = {"", "lock"};
    status->SOnOff = {"", "lock"};
    MainUIController* ui = m.ui;
    status->playBtn = &MenuKit::button(o, "Play", {200, -250}, {220, 70}, "Play", [ui] { ui->OnClickGunSelectionPlay(); },
                                       MenuKit::kRust)
                           ->gameObject();
    status->buyBtn = &MenuKit::button(o, "Buy", {-200, -250}, {220, 70}, "Buy", [primary] {
                          if (WeaponSelection* shop = WeaponSelection::instance) shop->OnClickBuy(primary);
                      })->gameObject();
    GameObject* price = MenuKit::element(o, "Price", {0, -110}, {300, 50});
    MenuKit::image(price, "Frame", {0, 0}, {300, 50}, MenuKit::kGold)->raycastTarget = false;
    MenuKit::label(price, "Label", {0, 0}, {300, 50}, "", 28.0f);
    status->pricePanel = price;
    o->setActive(false);  // only the shown gun is active
    return o;
}

GameObject* gunPage(Menu& m, GameObject* shop, WeaponSelection* ws, const rm::GunCatalog* catalog, bool primary) {
    GameObject* page = MenuKit::element(shop, primary ? "PrimaryGuns" : "SecondaryGuns", {0, 0}, {1280, 720});
    page->getComponent<rm::RectTransform>()->stretchToParent();
    GameObject* buttons = MenuKit::element(page, "Buttons", {0, 200}, {1200, 80});
    GameObject* guns = MenuKit::element(page, "Guns", {0, 0}, {1280, 720});
    guns->getComponent<rm::RectTransform>()->stretchToParent();
    std::vector<const rm::GunSpec*> list;
    if (catalog)
        for (const rm::GunSpec& g : catalog->guns())
            if (g.category == (primary ? rm::GunCategory::Primary : rm::GunCategory::Secondary)) list.push_back(&g);
    auto& displays = primary ? ws->primaryGuns : ws->secondaryGuns;
    auto& images = primary ? ws->primaryBtnImage : ws->secondaryBtnImage;
    int count = 0;
    for (const rm::GunSpec* g : list) count = std::max(count, g->id + 1);
    displays.resize(size_t(count));
    images.resize(size_t(count));
    float width = 180.0f;
    for (const rm::GunSpec* g : list) {
        float x = (float(g->id) - float(count - 1) / 2.0f) * (width + 10.0f);
        int id = g->id;
        rm::Button* b = MenuKit::button(buttons, std::to_string(id), {x, 0}, {width, 70}, g->name, [ws, id, primary] {
            if (primary)
                ws->OnClickGunButton(id);
            else
                ws->OnClickSecondaryGunButton(id);
        });
        rm::Image* highlight = MenuKit::image(&b->gameObject(), "Highlight", {0, -40}, {width, 8}, MenuKit::kGold);
        highlight->raycastTarget = false;
        images[size_t(id)] = highlight;
        displays[size_t(id)] = gunDisplay(m, guns, *g, primary);
    }
    return page;
}

GameObject* buyDialog(GameObject* shop, const std::string& name, const std::string& heading, const std::string& body,
                      std::function<void()> yes, std::function<void()> no) {
    GameObject* d = MenuKit::dialog(shop, name, {600, 320}, heading, body);
    if (yes) MenuKit::button(d, "Yes", {-120, -100}, {200, 64}, "Yes", std::move(yes));
    back(MenuKit::button(d, yes ? "No" : "Ok", {yes ? 120.0f : 0.0f, -100}, {200, 64}, yes ? "No" : "OK", std::move(no)));
    return d;
}

GameObject* gunShop(Menu& m) {
    GameObject* p = MenuKit::panel(m.canvas, "GunSelection", MenuKit::kParchment, false);
    auto* ws = p->addComponent<WeaponSelection>();
    auto* click = p->addComponent<rm::AudioSource>();
    click->setPlayOnAwake(false);
    ws->clicksound = rm::ClipLibrary::standard().get("ui_click");
    ws->mainCanvas = m.canvas->getComponent<rm::CanvasGroup>();
    MenuKit::label(p, "Title", {0, 310}, {700, 70}, "Gun Shop", 52.0f, true);
    ws->totalCash = MenuKit::label(p, "Cash", {540, 310}, {160, 50}, "0", 32.0f);

    std::string error;
    std::optional<rm::GunCatalog> catalog = rm::GunCatalog::load(rm::GunCatalog::defaultPath(), error);
    if (!catalog) rm::Log::error("gun shop: " + error);
    ws->primaryGunsPanel = gunPage(m, p, ws, catalog ? &*catalog : nullptr, true);
    ws->secondaryGunsPanel = gunPage(m, p, ws, catalog ? &*catalog : nullptr, false);

    ws->P = &MenuKit::button(p, "P", {-450, 310}, {200, 56}, "Primary", [ws] { ws->onClickGunsCatoguryButton("Primary"); })
                 ->gameObject();
    ws->S = &MenuKit::button(p, "S", {-450, 310}, {200, 56}, "Secondary", [ws] {
                 ws->onClickGunsCatoguryButton("Secondary");
             })->gameObject();
    ws->P->setActive(false);
    // With the shown gun owned, move on to the other category.
    ws->SwitchBtn = &MenuKit::button(p, "Switch", {450, -250}, {200, 70}, "Next", [ws] {
                         GameObject* primaryPage = ws->primaryGunsPanel.get();
                         bool onPrimary = primaryPage && primaryPage->activeSelf();
                         ws->onClickGunsCatoguryButton(onPrimary ? "Secondary" : "Primary");
                     })->gameObject();
    MainUIController* ui = m.ui;
    back(MenuKit::button(p, "Back", {-540, -300}, {160, 60}, "Back", [ui] { ui->OnClickGunSelectionBack(); }));
    ws->primaryBuyPopUp = buyDialog(p, "BuyPrimary", "Buy this gun?", "The price comes off your cash.",
                                    [ws] { ws->OnClickYes(true); }, [ws] { ws->OnClickNo(true); });
    ws->secondaryBuyPopUp = buyDialog(p, "BuySecondary", "Buy this gun?", "The price comes off your cash.",
                                      [ws] { ws->OnClickYes(false); }, [ws] { ws->OnClickNo(false); });
    ws->notEnoughCash = buyDialog(p, "NotEnoughCash", "Not enough cash", "Win more levels or take the free cash.",
                                  nullptr, [ws] { ws->OnClickNotEnoughCashOK(); });
    return p;
}

GameObject* loadingPanel(Menu& m) {
    GameObject* p = MenuKit::panel(m.canvas, "Loading", MenuKit::kDarkTimber, false);
    auto* loading = p->addComponent<Loading>();
    MenuKit::label(p, "Title", {0, 120}, {800, 90}, "Saddling up...", 60.0f, true)->color = MenuKit::kParchment;
    MenuKit::image(p, "BarBack", {0, -40}, {800, 36}, MenuKit::kShade);
    rm::Image* bar = MenuKit::image(p, "Bar", {0, -40}, {800, 36}, MenuKit::kGold);
    bar->type = rm::ImageType::Filled;
    loading->loadingBar = bar;
    loading->LoadingCounter = MenuKit::label(p, "Counter", {0, -100}, {300, 50}, "0 %", 32.0f);
    loading->LoadingCounter->color = MenuKit::kParchment;

    // Links shown on the first loading screen of a run only.
    GameObject* links = MenuKit::dialog(p, "LoadingLinks", {640, 300}, "While you wait", "Our other games are a tap away.");
    links->setActive(true);
    auto* manager = links->addComponent<LoadingGame_Manager>();
    const auto& promos = rm::GameConfig::active().promotionLinks;
    std::string link = promos.empty() ? rm::GameConfig::active().developerPage : promos.front();
    MenuKit::button(links, "Visit", {-130, -90}, {220, 64}, "Visit", [manager, link] { manager->OpenLink(link); });
    MenuKit::button(links, "Play", {130, -90}, {220, 64}, "Play", [manager] { manager->btnPlayClick(); });
    return p;
}

void dialogs(Menu& m, GameObject* mainMenu) {
    MainUIController* ui = m.ui;
    GameObject* free = MenuKit::dialog(m.canvas, "FreeCash", {620, 340}, "Free Cash",
                                       "Watch a short advert for 250 cash?");
    free->addComponent<rm::AudioSource>(rm::ClipLibrary::standard().get("cash"))->setPlayOnAwake(false);
    MenuKit::button(free, "Yes", {-120, -110}, {200, 64}, "Yes", [ui] { ui->FreeCashYes(); });
    back(MenuKit::button(free, "No", {120, -110}, {200, 64}, "No", [ui] { ui->FreeCashNo(); }));
    ui->FreeCashDialoge = free;

    GameObject* noVideo = MenuKit::dialog(m.canvas, "VideoNotAvailable", {620, 300}, "No video",
                                          "No video is available right now. Try again later.");
    back(MenuKit::button(noVideo, "Ok", {0, -100}, {200, 64}, "OK", [ui] { ui->Ok(); }));
    ui->videoNotAvailble = noVideo;

    GameObject* quit = MenuKit::dialog(m.canvas, "QuitDialog", {720, 460}, "Leaving town?", "");
    MenuKit::label(quit, "Body", {0, 120}, {640, 50}, "Do you really want to quit?", 28.0f);
    PromptDialogs::addQuitTiles(*quit, rm::GameConfig::active().promotionLinks);
    MenuKit::button(quit, "Yes", {-130, -170}, {220, 64}, "Quit", [ui] { ui->OnClickYes(); });
    back(MenuKit::button(quit, "No", {130, -170}, {220, 64}, "Stay", [ui] { ui->OnClickNo(); }));
    ui->quitDialog = quit;

    GameObject* more = MenuKit::dialog(m.canvas, "MoreGames", {620, 320}, "More Games", "See every game we make?");
    MenuKit::button(more, "Yes", {-120, -100}, {200, 64}, "Show me", [ui] { ui->OnMoreGames(); });
    auto* moreDialog = more->addComponent<_MoreGames>();
    back(MenuKit::button(more, "No", {120, -100}, {200, 64}, "Close", [moreDialog] { moreDialog->btnNo(); }));
    ui->moreGamesDialog = more;

    GameObject* privacy = MenuKit::dialog(m.canvas, "PrivacyPolicy", {620, 320}, "Privacy Policy",
                                          "Read how we handle your data?");
    MenuKit::button(privacy, "Yes", {-120, -100}, {200, 64}, "Read", [ui] { ui->OnClickPrivacyPolicy(); });
    auto* privacyDialog = privacy->addComponent<PrivacyPolicy>();
    back(MenuKit::button(privacy, "No", {120, -100}, {200, 64}, "Close", [privacyDialog] { privacyDialog->btnNo(); }));
    ui->privacyPolicyDialog = privacy;

    auto* buttons = mainMenu->addComponent<MainMenuButton>();
    buttons->popupMoreGame = more;
    buttons->popupPrivcyPolicy = privacy;
}

GameObject* settingsPanel(Menu& m, GameObject* mainMenu, const std::string& settingsPath) {
    GameObject* p = MenuKit::panel(m.canvas, "Settings", MenuKit::kParchment, false);
    MenuKit::label(p, "Title", {0, 320}, {700, 60}, "Settings", 48.0f, true);
    auto* qs = p->addComponent<QualityAndSound>();
    GameObject* quality = MenuKit::element(p, "Quality", {-320, 240}, {560, 90});
    MenuKit::label(quality, "Heading", {0, 40}, {560, 30}, "Graphics", 24.0f, true);
    for (int i = 0; i < QualitySettings::count(); ++i) {
        rm::Button* b = MenuKit::button(quality, std::to_string(i), {-210.0f + 140.0f * float(i), 0}, {130, 50},
                                        QualitySettings::names()[size_t(i)], [qs, i] { qs->Quality(i); });
        rm::Image* marker = MenuKit::image(&b->gameObject(), "Marker", {0, -32}, {110, 6}, MenuKit::kGold);
        marker->raycastTarget = false;
        rm::Image* glow = MenuKit::image(&b->gameObject(), "Highlight", {0, 0}, {130, 50}, rm::Color(1, 1, 1, 0.15f));
        glow->raycastTarget = false;
        marker->gameObject().setActive(false);
        glow->gameObject().setActive(false);
        qs->quality.push_back(&marker->gameObject());
        qs->imgs.push_back(glow);
    }
    rm::Button* sound = MenuKit::button(p, "Sound", {-320, 150}, {200, 60}, "Sound", [qs] { qs->Sound(); });
    qs->soundImg = MenuKit::image(&sound->gameObject(), "On", {120, 0}, {40, 40}, MenuKit::kGold, "star");
    qs->soundImg->raycastTarget = false;
    // Advertising consent, given or withdrawn at any time.
    MenuKit::label(p, "AdConsentLabel", {-88, 150}, {170, 40}, "Personal adverts", 20.0f);
    auto* consent = p->addComponent<AdConsentSetting>();
    consent->toggle = MenuKit::toggle(p, "AdConsent", {24, 150}, {40, 40});

    auto* ds = p->addComponent<DesktopSettingsPanel>();
    ds->settingsPath = settingsPath;
    float y = 70.0f;
    auto sliderRow = [&](const char* name, const char* text, rm::Ref<rm::Slider>& slot, rm::Ref<rm::Text>& value) {
        MenuKit::label(p, std::string(name) + "Label", {-480, y}, {240, 40}, text, 24.0f);
        slot = MenuKit::slider(p, name, {-240, y}, {220, 28});
        value = MenuKit::label(p, std::string(name) + "Value", {-70, y}, {100, 40}, "", 24.0f);
        y -= 55.0f;
    };
    sliderRow("Sensitivity", "Look sensitivity", ds->sensitivity, ds->sensitivityValue);
    sliderRow("FieldOfView", "Field of view", ds->fieldOfView, ds->fieldOfViewValue);
    sliderRow("MasterVolume", "Master volume", ds->masterVolume, ds->masterVolumeValue);
    sliderRow("FrameCap", "Frame cap", ds->frameCap, ds->frameCapValue);
    auto toggleRow = [&](const char* name, const char* text, rm::Ref<rm::Toggle>& slot) {
        MenuKit::label(p, std::string(name) + "Label", {-480, y}, {240, 40}, text, 24.0f);
        slot = MenuKit::toggle(p, name, {-300, y}, {40, 40});
        y -= 50.0f;
    };
    toggleRow("InvertLook", "Invert look", ds->invertLook);
    toggleRow("Vsync", "Vertical sync", ds->vsync);
    toggleRow("Fullscreen", "Fullscreen", ds->fullscreen);
    toggleRow("OnScreenControls", "Touch controls", ds->onScreenControls);

    GameObject* bindings = MenuKit::element(p, "Bindings", {330, 20}, {560, 560});
    MenuKit::label(bindings, "Heading", {0, 250}, {560, 40}, "Controls (tap, then press a key)", 24.0f, true);
    const char* names[] = {"Fire1", "Fire2", "Aim", "Reload", "Jump", "Crouch", "Sprint", "ThrowGrenade", "Melee", "SwitchWeapon"};
    float by = 200.0f;
    for (const char* name : names) {
        if (rm::BindingTable::defaults().indexOf(name) < 0) continue;
        size_t row = ds->bindingRows.size();
        rm::Button* b = MenuKit::button(bindings, name, {0, by}, {540, 40}, "", [ds, row] { ds->listen(row); },
                                        MenuKit::kDarkTimber);
        rm::Text* label = MenuKit::label(&b->gameObject(), "Label", {0, 0}, {520, 40}, name, 20.0f);
        label->color = MenuKit::kParchment;
        ds->bindingRows.push_back({name, label});
        by -= 44.0f;
    }
    MenuKit::button(bindings, "Reset", {0, by - 10}, {260, 50}, "Reset controls", [ds] { ds->resetBindings(); });

    Ref<GameObject> panelRef(p), menuRef(mainMenu);
    MainUIController* ui = m.ui;
    back(MenuKit::button(p, "Back", {-540, -310}, {160, 60}, "Back", [ui, panelRef, menuRef] {
        show(panelRef.get(), false);
        show(menuRef.get(), true);
        ui->refreshCash();
    }));
    return p;
}

} // namespace

void MainMenuScene::build(rm::SceneBuild& build, const std::string& settingsPath) {
    rm::Scene& scene = build.scene();
    Menu m;
    m.scene = &scene;
    m.canvas = MenuKit::canvas(scene, "MainCanvas");
    auto* group = m.canvas->addComponent<rm::CanvasGroup>();
    m.ui = m.canvas->addComponent<MainUIController>();
    m.ui->mainCanvas = group;
    m.ui->tapSound = rm::ClipLibrary::standard().get("ui_tap");
    m.ui->source = m.canvas->addComponent<rm::AudioSource>();

    // The game's rules for this scene, all of them here.
    MissionServices& rules = MissionServices::of(build.engine());
    Ref<MainUIController> menuUi(m.ui);
    rules.refreshMenuCash.install([menuUi](int) {
        if (MainUIController* ui = menuUi.get()) ui->refreshCash();
    });
    rules.hudVideoComplete.install([] {});  // no HUD here
    rules.hudDoubleCash.install([] {});
    MissionHooks::installPopups(build.engine());

    GameObject* menu = mainMenuPanel(m);
    GameObject* shop = gunShop(m);
    m.ui->mainMenu = menu;
    m.ui->gunSelection = shop;
    m.ui->levelsSelectionSherif = levelList(m, 0, shop);
    m.ui->levelsSelectionGanster = levelList(m, 1, shop);
    // The shop draws above the lists it is opened from.
    shop->getComponent<rm::RectTransform>()->setAsLastSibling();
    GameObject* settings = settingsPanel(m, menu, settingsPath);
    Ref<GameObject> settingsRef(settings), menuRef(menu);
    menu->findChild("Settings")->getComponent<rm::Button>()->onClick.addListener([settingsRef, menuRef] {
        show(menuRef.get(), false);
        show(settingsRef.get(), true);
    });
    m.ui->loading = loadingPanel(m);
    dialogs(m, menu);
    // The rate prompt outlives the scene (a copy coming back with the menu
    // goes again); the update prompt shows itself when a newer version is out.
    PromptDialogs::buildRatePrompt(scene);
    PromptDialogs::buildUpdatePrompt(scene);
}
