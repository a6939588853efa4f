/*
 * Builds the menu scene in one pass: the town as a live backdrop, then a canvas with the main
 * menu, level lists, gun shop, settings, loading screen and dialogs, which button callbacks show
 * and hide. A level button selects and loads its level, hides its list and opens the shop, whose
 * Play button hands on to MainUIController. That controller is made before the panels, because
 * their callbacks keep a pointer to it. The shop is made before the lists that open it, and the
 * opening motions are added once the panels and dialogs exist.
 */
#include "game/scenes/MainMenuScene.h"
#include "game/ads/AdConsentSetting.h"
#include "game/effects/RoundMovement.h"
#include "game/effects/SimpleFade.h"
#include "game/effects/SimpleScale.h"
#include "game/frontend/DesktopSettingsPanel.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LevelSelectionSherif.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LoadingGame_Manager.h"
#include "game/frontend/MainMenuButton.h"
#include "game/scenes/RangeScene.h"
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
#include "game/player/ControlSets.h"
#include "game/player/UICustomization.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/GunModels.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/SettingsRows.h"
#include "game/scenes/ShopTurntable.h"
#include "game/scenes/TownBackdrop.h"
#include "game/scenes/TownBuilder.h"
#include "game/scenes/WesternArt.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/input/BindingTable.h"
#include "platform/engine/prefs/PrefStore.h"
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

#include <algorithm>
#include <memory>

using rm::GameObject;
using rm::Ref;
using rm::Vec2;

// The level records of both lists and of the gameplay scene are keyed alike.
static_assert(LevelSelection::kGangsterBase == GameplayScene::kGangsterLevelBase);

namespace {

// What the builders of the parts share: the controller every button talks to.
struct Menu {
    // MainMenuScene::build fills in all three before the first builder runs; the builders use them
    // without a null check.
    rm::Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    MainUIController* ui = nullptr;
};

// Null is accepted, so a callback can pass on what a Ref returns even when the object behind it is
// gone.
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The panel's way back: B and Escape press it when it is the frontmost on screen.
rm::Button* back(rm::Button* b) {
    b->cancels = true;
    return b;
}

using K = MenuKit::Kind;
constexpr unsigned kNoHit = MenuKit::kNoHit, kBack = MenuKit::kBack;

// The child must already exist and carry a Text, since neither step is checked: call this only
// after the layout that creates the name.
rm::Text* textOf(GameObject* parent, const char* name) { return parent->findChild(name)->getComponent<rm::Text>(); }

// A question's two answers side by side: yes on the left, the way back on the right.
void answers(GameObject* dialog, float y, const char* yes, std::function<void()> onYes, const char* no,
             std::function<void()> onNo) {
    // The row's height is the caller's choice because dialogs differ in size. At 120 either side
    // of the middle, two buttons 200 wide leave a gap of 40 between them.
    MenuKit::layout(dialog, {
        {K::Button, "Yes", {-120, y}, {200, 64}, yes, {}, 0, std::move(onYes)},
        {K::Button, "No", {120, y}, {200, 64}, no, {}, 0, std::move(onNo), kBack},
    });
}

GameObject* mainMenuPanel(Menu& m) {
    // Copied out of the Menu so that the callbacks capture the controller's pointer itself. The
    // Menu is a local of MainMenuScene::build and is gone by the time a button is pressed, so
    // capturing `m` by reference would dangle. The other builders do the same.
    MainUIController* ui = m.ui;
    // The town shows through: a warm wash over it, a timber sign for the
    // name and a boardwalk for the small buttons.
    GameObject* p = MenuKit::panel(m.canvas, "MainMenu", rm::Color(0.35f, 0.16f, 0.07f, 0.18f));
    // Backings are listed before what lies on them, as later entries draw over earlier ones. Sign
    // is 16 larger than SignFace both ways, which leaves an edge of 8 showing all round. The
    // Settings button gets no callback here because its panel does not exist yet;
    // MainMenuScene::build adds the listener later. Exit carries kBack, so going back from the
    // main menu means asking to quit.
    MenuKit::layout(p, {
        {K::Image, "Sign", {0, 250}, {880, 150}, "", MenuKit::kEdge, 0, {}, kNoHit},
        {K::Image, "SignFace", {0, 250}, {864, 134}, "", MenuKit::kTimber, 0, {}, kNoHit},
        {K::Image, "Mesa", {0, -290}, {1280, 110}, "", MenuKit::kDarkTimber, 0, {}, kNoHit},
        {K::Heading, "Title", {0, 250}, {860, 120}, "RED MESA", MenuKit::kParchment, 96},
        {K::Image, "Purse", {525, 310}, {200, 64}, "", MenuKit::kDarkTimber, 0, {}, kNoHit},
        {K::Image, "CashIcon", {460, 310}, {48, 48}, "coin", MenuKit::kGold},
        {K::Label, "Cash", {550, 310}, {130, 50}, "0", MenuKit::kParchment, 32},
        {K::Button, "Sheriff", {-170, 110}, {300, 90}, "Sheriff", {}, 0, [ui] { ui->OnClickPlaySherif(); }},
        {K::Button, "Gangster", {170, 110}, {300, 90}, "Gangster", {}, 0, [ui] { ui->OnClickPlayGangster(); }},
        {K::Button, "FreeCash", {-170, 0}, {300, 70}, "Free Cash", MenuKit::kGold, 0, [ui] { ui->FreeCash(); }},
        {K::Button, "Settings", {170, 0}, {300, 70}, "Settings"},
        {K::Button, "Range", {0, -100}, {300, 64}, "Range", {}, 0, [ui] { ui->engine().scenes().loadScene(RangeScene::kName); }},
        {K::Button, "RateUs", {-330, -290}, {180, 56}, "Rate Us", {}, 0, [ui] { ui->OnClickRateUs(); }},
        {K::Button, "MoreGames", {-110, -290}, {200, 56}, "More Games", {}, 0, [ui] { ui->OnClickMoreGames(); }},
        {K::Button, "Privacy", {110, -290}, {200, 56}, "Privacy", {}, 0, [ui] { ui->OnClickPrivacyPolicyDialog(); }},
        {K::Button, "Exit", {330, -290}, {180, 56}, "Exit", MenuKit::kDarkTimber, 0, [ui] { ui->OnClickExit(); }, kBack},
    });
    // Edge to edge, however the layout is scaled to leave the banner room.
    if (auto* mesa = p->findChild("Mesa")->getComponent<rm::RectTransform>()) mesa->anchorMin.x = 0.0f, mesa->anchorMax.x = 1.0f, mesa->sizeDelta.x = 0.0f;
    ui->totalCash = textOf(p, "Cash");
    return p;
}

// One campaign's level list, from its level records.
GameObject* levelList(Menu& m, int campaign, GameObject* gunSelection) {
    // Zero is the sheriff and any other value the gangster; the same test picks the record file,
    // the panel's name and its title.
    const char* file = campaign == 0 ? "sheriff" : "gangster";
    GameObject* p = MenuKit::panel(m.canvas, campaign == 0 ? "SherifLevels" : "GangsterLevels", MenuKit::kParchment, false);
    auto* list = p->addComponent<LevelSelectionSherif>();
    list->SorG = campaign;
    MainUIController* ui = m.ui;
    MenuKit::layout(p, {
        {K::Heading, "Title", {0, 300}, {900, 80}, campaign == 0 ? "The Sheriff" : "The Gangster", {}, 56},
        {K::Label, "Cash", {540, 310}, {160, 50}, "0", {}, 32},
        {K::Button, "Back", {-540, -300}, {160, 60}, "Back", {}, 0, [ui] { ui->OnClickBack(); }, kBack},
    });
    list->totalCash = textOf(p, "Cash");

    // The title, cash and Back button are already in place at this point, so a record file that
    // fails to load leaves a list without levels that the player can still leave, and the reason
    // goes to the log.
    std::string error;
    std::optional<CampaignData> data = LevelLoader::load(LevelLoader::pathFor(file), error);
    if (!data) {
        rm::Log::error("level list: " + error);
        return p;
    }
    GameObject* levels = MenuKit::element(p, "Levels", {0, 0}, {1200, 520});
    // One source on the panel serves the level buttons together; each LevelSelection below is
    // handed this same pointer.
    auto* tapSource = p->addComponent<rm::AudioSource>(rm::ClipLibrary::standard().get("ui_tap"));
    tapSource->setPlayOnAwake(false);
    Ref<GameObject> gunRef(gunSelection), panelRef(p);
    // Ten a campaign: two rows of five, clear of the Back button.
    const int perRow = 5;
    for (int n = 0; n < int(data->levels.size()); ++n) {
        // The remainder gives the column and the whole division the row. For n = 7 that is column
        // 2 of row 1, so x = -470 + 470 = 0 and y = 170 - 200 = -30.
        Vec2 at{-470.0f + 235.0f * float(n % perRow), 170.0f - 200.0f * float(n / perRow)};
        // Made without a callback, because the listener needs the LevelSelection that is added to
        // this very button further down. The object's name counts from 0 while the heading the
        // player reads counts from 1.
        rm::Button* b = MenuKit::button(levels, std::to_string(n), at, {220, 170}, "", nullptr);
        GameObject* bo = &b->gameObject();
        MenuKit::layout(bo, {
            {K::Heading, "Number", {0, 55}, {210, 50}, fmt::format("Level {}", n + 1), MenuKit::kParchment, 30},
            {K::Label, "Name", {0, 15}, {210, 36}, data->levels[size_t(n)].name, MenuKit::kParchment, 20},
            {K::Element, "Stars", {0, -28}, {180, 44}},
            {K::Label, "Time", {0, -68}, {210, 30}, "--:--", MenuKit::kParchment, 22},
            {K::Image, "Lock", {0, 0}, {90, 90}, "lock", MenuKit::kParchment, 0, {}, kNoHit},
        });
        GameObject* stars = bo->findChild("Stars");
        // The stars are named by their index so that the loop below can collect them in order,
        // left to right.
        MenuKit::layout(stars, {
            {K::Image, "0", {-55, 0}, {44, 44}, "star", MenuKit::kGold},
            {K::Image, "1", {0, 0}, {44, 44}, "star", MenuKit::kGold},
            {K::Image, "2", {55, 0}, {44, 44}, "star", MenuKit::kGold},
        });
        rm::Text* name = textOf(bo, "Name");
        GameObject* lock = bo->findChild("Lock");
        auto* sel = bo->addComponent<LevelSelection>();
        // The level's number within its own campaign is turned into the index shared by both
        // campaigns, so that the two lists do not write to each other's records. The static_assert
        // at the top guards that numbering.
        sel->levelNo = GameplayScene::generalLevelIndex(campaign, n);
        sel->campaign = list;
        sel->source = tapSource;
        sel->starPanel = stars;
        for (const char* s : {"0", "1", "2"}) sel->star.push_back(stars->findChild(s));
        sel->levelTimeText = textOf(bo, "Time");
        sel->levelLock = lock;
        // `levels` holds every button, but `levelName` and `lockIcon` leave out the first level,
        // so their index runs one behind: lockIcon[0] belongs to the button in levels[1], headed
        // Level 2. Code that walks these lists together must allow for the shift.
        list->levels.push_back(b);
        if (n > 0) {
            list->levelName.push_back(name);
            list->lockIcon.push_back(lock);
        }
        // The level is selected and loaded before the shop appears, so the choice is made by the
        // time a gun is picked. The list and the LevelSelection live on the panel and the button
        // themselves and are held as plain pointers; the two panels to switch are held as Refs,
        // which `show` accepts even when empty.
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
    // The model is scaled below so that its turning circle has a radius of at most 1. A half width
    // of 1.22 then leaves at least 0.22 free on each side, whichever way the gun points.
    constexpr float kDistance = 6.0f, kPitch = 14.0f, kHalfWidth = 1.22f;  // in turning-circle radii
    const rm::Vec2 boxSize = box->sizeDelta;
    rm::Scene& s = *m.scene;
    GameObject* rig = s.createObject("Turntable", display);
    GameObject* pivot = s.createObject("Pivot", rig);
    auto* turn = pivot->addComponent<RoundMovement>();
    turn->primary = pivot;
    turn->axis = rm::kUp;
    turn->smooth = 12.0f;  // 18 degrees a second: once round in 20 s
    // On the shop layer, which the backdrop's camera leaves out of its mask and the camera below
    // takes alone; otherwise the gun would also stand in the town.
    GameObject* gun = GunModels::build(s, pivot, kind, WesternArt::kLayerShop, false);
    rm::Bounds bounds;
    for (rm::MeshRenderer* r : gun->getComponentsInChildren<rm::MeshRenderer>(true))
        if (r->mesh()) bounds.expand(r->mesh()->bounds());
    // Wide enough for its turning circle, low enough for its height (the
    // circle tilts towards the viewer), whichever is tighter.
    const rm::Vec3 half = bounds.valid() ? bounds.extents() : rm::Vec3(0.5f);
    // The distance from the turning axis to the farthest corner of the box, seen from above, which
    // is the circle the gun sweeps. The floor keeps a model without any width or length from
    // dividing by zero.
    const float radius = std::max(std::hypot(half.x, half.z), 0.01f);
    const float pitch = glm::radians(kPitch);
    // Follows the box's shape: for the 420 by 172 box of a gun display it is 1.22 * 172 / 420,
    // about 0.5.
    const float halfHeight = kHalfWidth * boxSize.y / boxSize.x;
    // Seen from 14 degrees above, the height counts by the cosine of the pitch and the depth of
    // the circle by its sine. With half extents 0.05, 0.1 and 0.5 the radius is about 0.50: the
    // width would allow a scale of 1.99, the height 0.85 * 0.5 / 0.219 = 1.94, so the height
    // decides. The 0.85 keeps a margin above and below.
    const float scale = std::min(1.0f / radius, 0.85f * halfHeight / (half.y * std::cos(pitch) + radius * std::sin(pitch)));
    const rm::Quat sideOn = rm::angleAxis(90.0f, rm::kUp);
    gun->transform().setLocalRotation(sideOn);
    gun->transform().setLocalScale(rm::Vec3(scale));
    // Puts the middle of the bounds on the pivot. The centre has to be turned and scaled exactly
    // as the gun is before it is taken away, or a model whose origin lies at its grip would swing
    // round off-centre.
    gun->transform().setLocalPosition(-(sideOn * (bounds.valid() ? bounds.center() : rm::Vec3(0.0f))) * scale);

    GameObject* eye = s.createObject("Camera", rig);
    // Backed off along the very direction it looks in, so the pivot stays in the middle of the
    // view whatever the pitch.
    eye->transform().setLocalPosition(rm::Vec3(0.0f, std::sin(pitch), -std::cos(pitch)) * kDistance);
    eye->transform().setLocalRotation(rm::lookRotation(rm::Vec3(0.0f, -std::sin(pitch), std::cos(pitch))));
    auto* cam = eye->addComponent<rm::Camera>();
    cam->drawOverUi = true;
    // Only depth is cleared, so the panel's cloth stays visible behind the gun while nothing drawn
    // earlier can hide it.
    cam->clearFlags = rm::ClearFlags::DepthOnly;
    cam->worldView = false;
    cam->cullingMask = 1u << WesternArt::kLayerShop;
    // The angle whose half reaches halfHeight at the pivot's distance; for the 420 by 172 box
    // about 9.5 degrees. An angle this narrow keeps perspective slight, so the near end of a long
    // barrel hardly swells as it turns.
    cam->fieldOfView = glm::degrees(2.0f * std::atan(halfHeight / kDistance));
    // The scaled gun stays within about one radius of the pivot, so planes 2 before and behind it
    // hold it with room to spare, and the short range gives fine depth steps.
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

// A gun's figures as the shop compares them, each 0..1 against the best of the shop.
struct GunStats {
    float damage, rate, clip, range, accuracy;
};

// In each figure more is better, which is why the two that run the other way are inverted: a
// shorter interval gives a higher rate, and a spread of 0 gives accuracy 1 where a spread of 1
// gives 0.5. Damage counts all the pellets of a shot. The interval's floor of 0.05 caps the rate
// at 20 a second and keeps a zero from dividing.
GunStats statsOf(const rm::GunSpec& g) {
    // Accuracy: the aimed pattern's width, narrow is good.
    return {g.damage * float(g.pellets), 1.0f / std::max(g.fireInterval, 0.05f), float(g.clip), g.range,
            1.0f / (1.0f + g.spreadAimed)};
}

GunStats bestOf(const rm::GunCatalog* catalog) {
    // Starting just above zero keeps the divisions in statBars defined when there is no catalog or
    // when a figure is zero for all the guns.
    GunStats best{1e-3f, 1e-3f, 1e-3f, 1e-3f, 1e-3f};
    if (catalog)
        for (const rm::GunSpec& g : catalog->guns()) {
            // Blades are not on either shop page, so they must not set the mark that the guns are
            // measured by.
            if (g.category == rm::GunCategory::Melee) continue;
            const GunStats s = statsOf(g);
            // Each figure keeps its own best, so the five marks may come from five different guns;
            // primaries and secondaries share them, and the bars of both pages can be compared.
            best = {std::max(best.damage, s.damage), std::max(best.rate, s.rate), std::max(best.clip, s.clip),
                    std::max(best.range, s.range), std::max(best.accuracy, s.accuracy)};
        }
    return best;
}

// Damage, rate of fire, clip, range and accuracy as bars, beside the price.
void statBars(GameObject* display, const rm::GunSpec& gun, const GunStats& best) {
    GameObject* box = MenuKit::element(display, "Stats", {395, -95}, {300, 170});
    // Decorations here and elsewhere give up pointer hits so that they cannot take a click meant
    // for a button.
    MenuKit::image(box, "Frame", {0, 0}, {300, 170}, MenuKit::kDarkTimber)->raycastTarget = false;
    const GunStats s = statsOf(gun);
    const struct {
        const char* name;
        const char* words;
        float share;
    } rows[] = {{"Damage", "Damage", s.damage / best.damage}, {"Rate", "Rate of fire", s.rate / best.rate},
                {"Clip", "Clip", s.clip / best.clip},          {"Range", "Range", s.range / best.range},
                {"Accuracy", "Accuracy", s.accuracy / best.accuracy}};
    // Five rows 31 apart, from 62 down to -62, which centres them in the box. A change in the
    // number of rows needs a new start.
    float y = 62.0f;
    for (const auto& r : rows) {
        GameObject* row = MenuKit::element(box, r.name, {0, y}, {280, 26});
        MenuKit::label(row, "Label", {-78, 0}, {124, 26}, r.words, 17.0f)->color = MenuKit::kParchment;
        MenuKit::image(row, "Track", {66, 0}, {140, 14}, MenuKit::kShade)->raycastTarget = false;
        rm::Image* bar = MenuKit::image(row, "Bar", {66, 0}, {140, 14}, MenuKit::kGold);
        bar->raycastTarget = false;
        bar->type = rm::ImageType::Filled;
        bar->fillMethod = rm::FillMethod::Horizontal;
        // A gun far behind the best still shows a sliver of a twentieth, so that its bar does not
        // look missing. A gun with half the best damage fills half the track.
        bar->setFillAmount(std::clamp(r.share, 0.05f, 1.0f));
        y -= 31.0f;
    }
}

// One gun's display object: model on a turntable, name, buy and play buttons, price, figures.
GameObject* gunDisplay(Menu& m, GameObject* parent, const rm::GunSpec& gun, bool primary, const GunStats& best) {
    // Spans the whole page, so the children's positions are measured from the middle of the
    // screen, not from the gun's button.
    GameObject* o = MenuKit::element(parent, std::to_string(gun.id), {0, 0}, {1280, 720});
    o->getComponent<rm::RectTransform>()->stretchToParent();
    // Empty when the gun has no 3D model; the display then falls back on a flat icon, a scope for
    // a primary gun and a crosshair for a secondary.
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
        // The icon has no turntable or camera of its own, so the moving component sits on the
        // image and drives that same object.
        auto* turn = model->gameObject().addComponent<RoundMovement>();
        turn->primary = &model->gameObject();
        turn->PorS = true;
    }
    MainUIController* ui = m.ui;
    // Play goes to the controller captured now, while Buy looks up the shop's instance when
    // pressed and does nothing if there is none. Buy passes on only the category, not this gun's
    // id, so the shop itself has to know which gun is shown.
    MenuKit::layout(o, {
        {K::Heading, "Name", {0, -50}, {500, 50}, gun.name, {}, 36},
        {K::Button, "Play", {200, -250}, {220, 70}, "Play", MenuKit::kRust, 0, [ui] { ui->OnClickGunSelectionPlay(); }},
        {K::Button, "Buy", {-200, -250}, {220, 70}, "Buy", {}, 0,
         [primary] {
             if (WeaponSelection* shop = WeaponSelection::instance) shop->OnClickBuy(primary);
         }},
        {K::Element, "Price", {0, -110}, {300, 50}},
    });
    GameObject* price = o->findChild("Price");
    MenuKit::layout(price, {
        {K::Image, "Frame", {0, 0}, {300, 50}, "", MenuKit::kGold, 0, {}, kNoHit},
        {K::Label, "Label", {0, 0}, {300, 50}, ""},
    });
    // Added after both layouts, since the play button, buy button and price panel it is given are
    // found by name among their children. Id and price are copied out, as the spec belongs to a
    // catalog that does not outlast the building of the shop.
    auto* status = o->addComponent<WeaponStatus>();
    status->isPrimary = primary;
    status->gunID = gun.id;
    status->gunPrice = gun.price;
    status->POnOff = {"", "lock"};
    status->SOnOff = {"", "lock"};
    status->playBtn = o->findChild("Play");
    status->buyBtn = o->findChild("Buy");
    status->pricePanel = price;
    statBars(o, gun, best);
    o->setActive(false);  // only the shown gun is active
    return o;
}

// Builds one category's page: a row of buttons and, in a sibling, a display for each gun. The
// pointers collected in `list` stay valid because the catalog is only read meanwhile; with a null
// catalog the page comes out empty but whole.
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
    // References into the WeaponSelection, so what is filled in below is what the shop uses. Both
    // lists are indexed by gun id, not by place in the catalog.
    auto& displays = primary ? ws->primaryGuns : ws->secondaryGuns;
    const GunStats best = bestOf(catalog);
    auto& images = primary ? ws->primaryBtnImage : ws->secondaryBtnImage;
    int count = 0;
    // Sized by the highest id and not by the number of guns: ids 0, 1 and 3 need four places, and
    // place 2 is left without a gun. Ids have to be zero or more and differ within a category, or
    // a later gun would take an earlier one's place.
    for (const rm::GunSpec* g : list) count = std::max(count, g->id + 1);
    displays.resize(size_t(count));
    images.resize(size_t(count));
    float width = 180.0f;
    for (const rm::GunSpec* g : list) {
        // Centred on the row by id, with 10 between buttons: with ids 0 to 5 the first stands at
        // -2.5 * 190 = -475 and the last at 475. An unused id leaves a gap in the row.
        float x = (float(g->id) - float(count - 1) / 2.0f) * (width + 10.0f);
        int id = g->id;
        // The callback keeps the id by value and no pointer to the spec, which would be stale by
        // the time of a click.
        rm::Button* b = MenuKit::button(buttons, std::to_string(id), {x, 0}, {width, 70}, g->name, [ws, id, primary] {
            if (primary)
                ws->OnClickGunButton(id);
            else
                ws->OnClickSecondaryGunButton(id);
        });
        // Room round the longest name.
        if (auto* label = b->gameObject().findChild("Label")) label->getComponent<rm::Text>()->fontSize = 24.0f;
        rm::Image* highlight = MenuKit::image(&b->gameObject(), "Highlight", {0, -40}, {width, 8}, MenuKit::kGold);
        highlight->raycastTarget = false;
        images[size_t(id)] = highlight;
        displays[size_t(id)] = gunDisplay(m, guns, *g, primary, best);
    }
    return page;
}

// With a `yes` it is a question with two answers. Without one it is a plain notice, whose single
// OK button runs `no` and also serves as the way back; so `no` is needed in both cases.
GameObject* buyDialog(GameObject* shop, const std::string& name, const std::string& heading, const std::string& body,
                      std::function<void()> yes, std::function<void()> no) {
    GameObject* d = MenuKit::dialog(shop, name, {600, 320}, heading, body);
    if (yes) answers(d, -100, "Yes", std::move(yes), "No", std::move(no));
    else MenuKit::layout(d, {{K::Button, "Ok", {0, -100}, {200, 64}, "OK", {}, 0, std::move(no), kBack}});
    return d;
}

// The guns' pages are made before the shop's own buttons, since each page fills the panel and what
// is made later lies over it. The buttons reach the pages and pop-ups through the WeaponSelection,
// so its fields must be filled before the player can press anything.
GameObject* gunShop(Menu& m) {
    GameObject* p = MenuKit::panel(m.canvas, "GunSelection", MenuKit::kParchment, false);
    auto* ws = p->addComponent<WeaponSelection>();
    auto* click = p->addComponent<rm::AudioSource>();
    click->setPlayOnAwake(false);
    ws->clicksound = rm::ClipLibrary::standard().get("ui_click");
    ws->mainCanvas = m.canvas->getComponent<rm::CanvasGroup>();
    MenuKit::layout(p, {
        {K::Heading, "Title", {0, 310}, {700, 70}, "Gun Shop", {}, 52},
        {K::Label, "Cash", {540, 310}, {160, 50}, "0", {}, 32},
    });
    ws->totalCash = textOf(p, "Cash");

    std::string error;
    // Lives only until this function returns. The pages read it while they are built, and their
    // callbacks hold ids instead of references into it. If loading fails, the pages are built
    // empty and the Back button still works.
    std::optional<rm::GunCatalog> catalog = rm::GunCatalog::load(rm::GunCatalog::defaultPath(), error);
    if (!catalog) rm::Log::error("gun shop: " + error);
    ws->primaryGunsPanel = gunPage(m, p, ws, catalog ? &*catalog : nullptr, true);
    ws->secondaryGunsPanel = gunPage(m, p, ws, catalog ? &*catalog : nullptr, false);

    MainUIController* ui = m.ui;
    // P and S stand in the same place and take turns, each leading to the category it names.
    // Switch works out its target when pressed, from whether the primary page is active, so it
    // stays right however the page was changed.
    MenuKit::layout(p, {
        {K::Button, "P", {-450, 310}, {200, 56}, "Primary", {}, 0, [ws] { ws->onClickGunsCatoguryButton("Primary"); }},
        {K::Button, "S", {-450, 310}, {200, 56}, "Secondary", {}, 0, [ws] { ws->onClickGunsCatoguryButton("Secondary"); }},
        // With the shown gun owned, move on to the other category.
        {K::Button, "Switch", {450, -250}, {200, 70}, "Next", {}, 0,
         [ws] {
             GameObject* primaryPage = ws->primaryGunsPanel.get();
             bool onPrimary = primaryPage && primaryPage->activeSelf();
             ws->onClickGunsCatoguryButton(onPrimary ? "Secondary" : "Primary");
         }},
        {K::Button, "Back", {-540, -300}, {160, 60}, "Back", {}, 0, [ui] { ui->OnClickGunSelectionBack(); }, kBack},
    });
    // The fields can only be set once the layout above has created the buttons. P is then hidden,
    // leaving S as the one that shows at first.
    ws->P = p->findChild("P");
    ws->S = p->findChild("S");
    ws->SwitchBtn = p->findChild("Switch");
    ws->P->setActive(false);
    ws->primaryBuyPopUp = buyDialog(p, "BuyPrimary", "Buy this gun?", "The price comes off your cash.",
                                    [ws] { ws->OnClickYes(true); }, [ws] { ws->OnClickNo(true); });
    ws->secondaryBuyPopUp = buyDialog(p, "BuySecondary", "Buy this gun?", "The price comes off your cash.",
                                      [ws] { ws->OnClickYes(false); }, [ws] { ws->OnClickNo(false); });
    // Passing no `yes` makes this a notice with only an OK button.
    ws->notEnoughCash = buyDialog(p, "NotEnoughCash", "Not enough cash", "Win more levels or take the free cash.",
                                  nullptr, [ws] { ws->OnClickNotEnoughCashOK(); });
    return p;
}

GameObject* loadingPanel(Menu& m) {
    GameObject* p = MenuKit::panel(m.canvas, "Loading", MenuKit::kDarkTimber, false);
    auto* loading = p->addComponent<Loading>();
    MenuKit::layout(p, {
        {K::Heading, "Title", {0, 120}, {800, 90}, "Saddling up...", MenuKit::kParchment, 60},
        {K::Image, "BarBack", {0, -40}, {800, 36}, "", MenuKit::kShade},
        {K::Image, "Bar", {0, -40}, {800, 36}, "", MenuKit::kGold},
        {K::Label, "Counter", {0, -100}, {300, 50}, "0 %", MenuKit::kParchment, 32},
    });
    // The bar lies exactly over BarBack, so whatever part of it is not filled shows the darker
    // backing.
    rm::Image* bar = p->findChild("Bar")->getComponent<rm::Image>();
    bar->type = rm::ImageType::Filled;
    loading->loadingBar = bar;
    loading->LoadingCounter = textOf(p, "Counter");

    // Links shown on the first loading screen of a run only.
    GameObject* links = MenuKit::dialog(p, "LoadingLinks", {640, 300}, "While you wait", "Our other games are a tap away.");
    links->setActive(true);
    auto* manager = links->addComponent<LoadingGame_Manager>();
    const auto& promos = rm::GameConfig::of(m.scene->engine()).promotionLinks;
    // The first promotion link, or the developer's page when the list is empty. The callback takes
    // a copy of the string, so it does not depend on the configuration later.
    std::string link = promos.empty() ? rm::GameConfig::of(m.scene->engine()).developerPage : promos.front();
    MenuKit::layout(links, {
        {K::Button, "Visit", {-130, -90}, {220, 64}, "Visit", {}, 0, [manager, link] { manager->OpenLink(link); }},
        {K::Button, "Play", {130, -90}, {220, 64}, "Play", {}, 0, [manager] { manager->btnPlayClick(); }},
    });
    return p;
}

// Makes the dialogs that hang directly on the canvas and hands each to the controller, whose
// handlers open or answer them. MainMenuScene::build must call this before it adds the opening
// motions, as it reads the dialogs back from the controller's fields.
void dialogs(Menu& m, GameObject* mainMenu) {
    MainUIController* ui = m.ui;
    GameObject* free = MenuKit::dialog(m.canvas, "FreeCash", {620, 340}, "Free Cash",
                                       "Watch a short advert for 250 cash?");
    // The sound sits on the dialog but must not play just because the dialog appears, hence no
    // play on awake.
    free->addComponent<rm::AudioSource>(rm::ClipLibrary::standard().get("cash"))->setPlayOnAwake(false);
    answers(free, -110, "Yes", [ui] { ui->FreeCashYes(); }, "No", [ui] { ui->FreeCashNo(); });
    ui->FreeCashDialoge = free;

    GameObject* noVideo = MenuKit::dialog(m.canvas, "VideoNotAvailable", {620, 300}, "No video",
                                          "No video is available right now. Try again later.");
    MenuKit::layout(noVideo, {{K::Button, "Ok", {0, -100}, {200, 64}, "OK", {}, 0, [ui] { ui->Ok(); }, kBack}});
    ui->videoNotAvailble = noVideo;

    GameObject* quit = MenuKit::dialog(m.canvas, "QuitDialog", {720, 460}, "Leaving town?", "");
    // The question is placed by hand near the top, and the dialog's own body text is left out, to
    // make room for the tiles between it and the answers at -170.
    MenuKit::layout(quit, {{K::Label, "Body", {0, 120}, {640, 50}, "Do you really want to quit?"}});
    PromptDialogs::addQuitTiles(*quit, rm::GameConfig::of(m.scene->engine()).promotionLinks);
    MenuKit::layout(quit, {
        {K::Button, "Yes", {-130, -170}, {220, 64}, "Quit", {}, 0, [ui] { ui->OnClickYes(); }},
        {K::Button, "No", {130, -170}, {220, 64}, "Stay", {}, 0, [ui] { ui->OnClickNo(); }, kBack},
    });
    ui->quitDialog = quit;

    // Their components first: the way back presses theirs.
    GameObject* more = MenuKit::dialog(m.canvas, "MoreGames", {620, 320}, "More Games", "See every game we make?");
    auto* moreDialog = more->addComponent<_MoreGames>();
    answers(more, -100, "Show me", [ui] { ui->OnMoreGames(); }, "Close", [moreDialog] { moreDialog->btnNo(); });
    ui->moreGamesDialog = more;

    GameObject* privacy = MenuKit::dialog(m.canvas, "PrivacyPolicy", {620, 320}, "Privacy Policy",
                                          "Read how we handle your data?");
    auto* privacyDialog = privacy->addComponent<PrivacyPolicy>();
    answers(privacy, -100, "Read", [ui] { ui->OnClickPrivacyPolicy(); }, "Close", [privacyDialog] { privacyDialog->btnNo(); });
    ui->privacyPolicyDialog = privacy;

    // The main menu's own component gets the same two dialogs as the controller, so both act on
    // one object and not on copies.
    auto* buttons = mainMenu->addComponent<MainMenuButton>();
    buttons->popupMoreGame = more;
    buttons->popupPrivcyPolicy = privacy;
}

// The panel carries three components that share its space: QualityAndSound, AdConsentSetting and
// DesktopSettingsPanel. The main menu is passed in because Back has to show it again.
GameObject* settingsPanel(Menu& m, GameObject* mainMenu, const std::string& settingsPath) {
    GameObject* p = MenuKit::panel(m.canvas, "Settings", MenuKit::kParchment, false);
    auto* qs = p->addComponent<QualityAndSound>();
    // Left column: graphics, sound, sliders, switches, the layout editor; right: bindings.
    MenuKit::layout(p, {
        {K::Heading, "Title", {0, 320}, {700, 60}, "Settings", {}, 48},
        {K::Element, "Quality", {-330, 232}, {560, 90}},
        {K::Button, "Sound", {-510, 165}, {200, 56}, "Sound", {}, 0, [qs] { qs->Sound(); }},
        // Advertising consent, given or withdrawn at any time.
        {K::Label, "AdConsentLabel", {-108, 150}, {170, 40}, "Personal adverts", {}, 20},
        {K::Toggle, "AdConsent", {4, 150}, {40, 40}},
    });
    GameObject* quality = p->findChild("Quality");
    MenuKit::layout(quality, {{K::Heading, "Heading", {0, 44}, {560, 30}, "Graphics", {}, 24}});
    // Buttons stand 140 apart from -210; four levels would end at 210 and fill the row of 560.
    // Level i's marker and glow are pushed together, so `quality` and `imgs` keep the same index
    // as the level.
    for (int i = 0; i < QualitySettings::count(); ++i) {
        rm::Button* b = MenuKit::button(quality, std::to_string(i), {-210.0f + 140.0f * float(i), 0}, {130, 50},
                                        QualitySettings::names()[size_t(i)], [qs, i] { qs->Quality(i); });
        rm::Image* marker = MenuKit::image(&b->gameObject(), "Marker", {0, -32}, {110, 6}, MenuKit::kGold);
        marker->raycastTarget = false;
        rm::Image* glow = MenuKit::image(&b->gameObject(), "Highlight", {0, 0}, {130, 50}, rm::Color(1, 1, 1, 0.15f));
        glow->raycastTarget = false;
        // Both start hidden, so no level looks chosen before the current one is known.
        marker->gameObject().setActive(false);
        glow->gameObject().setActive(false);
        qs->quality.push_back(&marker->gameObject());
        qs->imgs.push_back(glow);
    }
    GameObject* sound = p->findChild("Sound");
    MenuKit::layout(sound, {{K::Image, "On", {130, 0}, {44, 44}, "speaker", MenuKit::kGold, 0, {}, kNoHit}});
    qs->soundImg = sound->findChild("On")->getComponent<rm::Image>();
    auto* consent = p->addComponent<AdConsentSetting>();
    consent->toggle = p->findChild("AdConsent")->getComponent<rm::Toggle>();

    auto* ds = p->addComponent<DesktopSettingsPanel>();
    ds->settingsPath = settingsPath;
    // caption x, width; slider x, width; number x, width, font; switch x, size; row heights.
    SettingsRows::build(p, *ds, {-505, 210, -280, 200, -115, 110, 22, -360, 36, 50, 44}, 100.0f, true);

    MenuKit::layout(p, {{K::Element, "Bindings", {330, 0}, {560, 600}}});
    GameObject* bindings = p->findChild("Bindings");
    MenuKit::layout(bindings, {{K::Heading, "Heading", {0, 268}, {560, 36}, "Controls (click, then press a key)", {}, 24}});
    // What the player reads, the named input, and the side of an axis.
    const struct {
        // `object` names the button in the scene, `input` is the key into the binding table. The
        // sign tells apart two rows that share one axis: Vertical appears with 1 for forward and
        // -1 for back, while plain buttons carry 0.
        const char* object;
        const char* title;
        const char* input;
        float sign;
    } rows[] = {
        {"MoveForward", "Move forward", "Vertical", 1.0f}, {"MoveBack", "Move back", "Vertical", -1.0f},
        {"StrafeLeft", "Strafe left", "Horizontal", -1.0f}, {"StrafeRight", "Strafe right", "Horizontal", 1.0f},
        {"Fire1", "Fire", "Fire1", 0.0f},           {"Aim", "Aim", "Aim", 0.0f},
        {"Sprint", "Run", "Sprint", 0.0f},          {"Jump", "Jump", "Jump", 0.0f},
        {"Crouch", "Crouch", "Crouch", 0.0f},       {"Reload", "Reload", "Reload", 0.0f},
        {"ThrowGrenade", "Throw dynamite", "ThrowGrenade", 0.0f}, {"Melee", "Melee", "Melee", 0.0f},
        {"SwitchWeapon", "Switch gun", "SwitchWeapon", 0.0f},     {"Use", "Use", "Use", 0.0f},
        {"Pause", "Pause", "Pause", 0.0f},
    };
    float by = 228.0f;
    for (const auto& r : rows) {
        // An input that the default table does not know gets no row, and because `by` moves only
        // after a row is made, it leaves no gap either.
        if (rm::BindingTable::defaults().indexOf(r.input) < 0) continue;
        // Taken before the push below, so it is the index this row is about to get. Counting the
        // entries of `rows` instead would go wrong after a skipped input, and a click would listen
        // for the wrong action.
        size_t row = ds->bindingRows.size();
        rm::Button* b = MenuKit::button(bindings, r.object, {0, by}, {560, 32}, "", [ds, row] { ds->listen(row); },
                                        MenuKit::kDarkTimber);
        rm::Text* label = MenuKit::label(&b->gameObject(), "Label", {0, 0}, {540, 32}, r.title, 18.0f);
        label->color = MenuKit::kParchment;
        ds->bindingRows.push_back({r.input, label, r.title, r.sign});
        by -= 33.0f;  // the list and the reset button below it fit a 720-high screen
    }
    // Placed from where the list ended. With all 15 rows `by` is 228 - 495 = -267, so the warning
    // is at -273 and the reset button at -307, its lower edge at -329 and still above the screen's
    // edge at -360.
    ds->warning = MenuKit::label(bindings, "Warning", {0, by - 6}, {560, 26}, "", 20.0f);
    ds->warning->color = MenuKit::kRust;
    by -= 26.0f;
    MenuKit::button(bindings, "Reset", {0, by - 14}, {260, 44}, "Reset controls", [ds] { ds->resetBindings(); });

    Ref<GameObject> panelRef(p), menuRef(mainMenu);
    // The on-screen layout of the control set last played, edited here too.
    auto sets = std::make_shared<std::pair<ControlSet, ControlSet>>();
    // A canvas apart from the menu's, so the controls can be shown for editing while the settings
    // panel is hidden. Both sets are built up front; the shared pair is held by the button's
    // callback and so lives as long as that does.
    GameObject* layoutCanvas = MenuKit::canvas(*m.scene, "LayoutCanvas", 5);
    sets->first = ControlSets::buildStanding(*m.scene, layoutCanvas);
    sets->second = ControlSets::buildWalking(*m.scene, layoutCanvas);
    MenuKit::button(p, "ControlsLayout", {-200, -250}, {240, 50}, "Controls layout", [sets, panelRef] {
        const rm::PrefStore* store = rm::PrefStore::active();
        // Read at each click, so the choice follows the set played last. Without a store or a
        // saved value it falls to the walking set.
        const bool standing = store && store->getString(ControlSets::kLastSetKey, "Walking") == "Standing";
        ControlSet& set = standing ? sets->first : sets->second;
        // Checked before the panel is hidden, or an incomplete set would leave the player with
        // neither the settings nor the editor on screen.
        if (!set.root || !set.customization) return;
        show(panelRef.get(), false);
        // The set is made active before its editor is started, since the editor works on controls
        // under this root.
        set.root->setActive(true);
        set.customization->CustomizeControll();
        GameObject* root = set.root;
        // Undoes the switch when the editor closes: the set goes away and the settings come back.
        // It is assigned anew at each opening, replacing the earlier callback.
        set.customization->onClosed = [root, panelRef] {
            root->setActive(false);
            show(panelRef.get(), true);
        };
    });
    MainUIController* ui = m.ui;
    // The cash is read again on the way out, so the main menu does not show an amount from before
    // the settings were opened.
    back(MenuKit::button(p, "Back", {-540, -310}, {160, 60}, "Back", [ui, panelRef, menuRef] {
        show(panelRef.get(), false);
        show(menuRef.get(), true);
        ui->refreshCash();
    }));
    return p;
}

// Menus open with a little motion: a panel grows into place, a dialog
// fades in while its card pops up to size.
void openingMotion(GameObject* o) {
    // Tolerates null, so callers may pass a lookup by name without checking it.
    if (!o) return;
    // A CanvasGroup is what marks a dialog here, since the fade works on its opacity. A plain
    // panel has none and only grows.
    const bool dialog = o->getComponent<rm::CanvasGroup>() != nullptr;
    GameObject* grow = dialog ? o->findChild("Box") : o;
    if (grow) {
        // The starting size is set at once, and the component then grows it to 1. A dialog's card
        // starts smaller and arrives sooner than a panel, which moves a large area and needs less.
        // OutBack runs slightly past full size before it settles.
        grow->transform().setLocalScale(rm::Vec3(dialog ? 0.9f : 0.97f));
        auto* scale = grow->addComponent<SimpleScale>();
        scale->loopSize = rm::Vec3(1.0f);
        scale->time = dialog ? 0.18f : 0.25f;
        scale->easeType = rm::EaseType::OutBack;
    }
    if (dialog) {
        // The fade is on the dialog's root, not on its card, so the whole dialog comes in
        // together, in the same 0.18 seconds that the card takes to grow.
        auto* fade = o->addComponent<SimpleFade>();
        fade->alphaSizeFrom = 0.0f;
        fade->alphaSizeTo = 1.0f;
        fade->time = 0.18f;
        fade->easeType = rm::EaseType::OutQuad;
    }
}

} // namespace

// The town's main street under a desert sky, seen from its end, behind the menus.
TownBackdrop* townBackdrop(rm::SceneBuild& build) {
    rm::Scene& scene = build.scene();
    WesternArt::desertSky(build.engine());
    WesternArt::sun(scene);
    TownBuilder::build(scene);
    GameObject* eye = scene.createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->transform().setPosition(rm::Vec3(1.5f, 2.2f, -56.0f));
    eye->transform().setEulerAngles(rm::Vec3(2.0f, -6.0f, 0.0f));
    auto* cam = eye->addComponent<rm::Camera>();
    cam->fieldOfView = 60.0f;
    // Everything but the weapon and shop layers. The shop's models stand near the world origin
    // with the town and would otherwise be drawn into the street as well as in their boxes.
    cam->cullingMask = ~((1u << WesternArt::kLayerWeapon) | (1u << WesternArt::kLayerShop));
    // It gets its camera here, but its menu only in MainMenuScene::build, because the panel is
    // made after the backdrop.
    auto* backdrop = eye->addComponent<TownBackdrop>();
    backdrop->camera = cam;
    return backdrop;
}

// Panels are made in drawing order, siblings made later lying over earlier ones, so the canvas's
// dialogs come after the panels they open from. `settingsPath` is only handed through to the
// settings panel.
void MainMenuScene::build(rm::SceneBuild& build, const std::string& settingsPath) {
    rm::Scene& scene = build.scene();
    TownBackdrop* backdrop = townBackdrop(build);
    Menu m;
    m.scene = &scene;
    m.canvas = MenuKit::canvas(scene, "MainCanvas");
    // The theme, round and round while the menus are up.
    auto* music = m.canvas->addComponent<rm::AudioSource>(rm::ClipLibrary::standard().get("theme"));
    music->setLoop(true);
    music->setVolume(0.7f);
    music->setBus(rm::AudioBus::Menu);
    auto* group = m.canvas->addComponent<rm::CanvasGroup>();
    // Must exist before any panel is built: their callbacks copy this pointer. It sits on the
    // canvas that also holds the panels, so it is there as long as their buttons are.
    m.ui = m.canvas->addComponent<MainUIController>();
    m.ui->mainCanvas = group;
    m.ui->tapSound = rm::ClipLibrary::standard().get("ui_tap");
    m.ui->source = m.canvas->addComponent<rm::AudioSource>();

    // The game's rules for this scene, all of them here.
    MissionServices& rules = MissionServices::of(build.engine());
    // The services belong to the engine, not to this scene, so the handler holds a Ref and checks
    // it: a cash update that arrives when the menu is gone does nothing. The number passed along
    // is ignored, and the controller refreshes the amount itself.
    Ref<MainUIController> menuUi(m.ui);
    rules.refreshMenuCash.install([menuUi](int) {
        if (MainUIController* ui = menuUi.get()) ui->refreshCash();
    });
    rules.hudVideoComplete.install([] {});  // no HUD here
    rules.hudDoubleCash.install([] {});
    MissionHooks::installPopups(build.engine());

    GameObject* menu = mainMenuPanel(m);
    backdrop->menu = menu;
    // Built ahead of the level lists because their buttons keep a reference to it. That would put
    // it beneath them, which is why it is moved to the end once they are made; the settings,
    // loading panel and dialogs follow later and still lie above it.
    GameObject* shop = gunShop(m);
    m.ui->mainMenu = menu;
    m.ui->gunSelection = shop;
    m.ui->levelsSelectionSherif = levelList(m, 0, shop);
    m.ui->levelsSelectionGanster = levelList(m, 1, shop);
    // The shop draws above the lists it is opened from.
    shop->getComponent<rm::RectTransform>()->setAsLastSibling();
    GameObject* settings = settingsPanel(m, menu, settingsPath);
    Ref<GameObject> settingsRef(settings), menuRef(menu);
    // Connected here and not in mainMenuPanel, because the settings panel needs the main menu for
    // its Back button and so can only be built after it.
    menu->findChild("Settings")->getComponent<rm::Button>()->onClick.addListener([settingsRef, menuRef] {
        show(menuRef.get(), false);
        show(settingsRef.get(), true);
    });
    m.ui->loading = loadingPanel(m);
    dialogs(m, menu);
    // The loading panel is left out and appears without motion. The dialogs are read back from the
    // controller, so this loop has to follow the call above that fills them in.
    for (GameObject* o : {menu, shop, m.ui->levelsSelectionSherif.get(), m.ui->levelsSelectionGanster.get(), settings,
                          m.ui->FreeCashDialoge.get(), m.ui->videoNotAvailble.get(), m.ui->quitDialog.get(),
                          m.ui->moreGamesDialog.get(), m.ui->privacyPolicyDialog.get()})
        openingMotion(o);
    // These hang under the shop, not the canvas, and are found by the names given to them in
    // gunShop; a name that no longer matches would simply get no motion, as openingMotion skips
    // null.
    for (const char* d : {"BuyPrimary", "BuySecondary", "NotEnoughCash"}) openingMotion(shop->findChild(d));
    // The rate prompt outlives the scene (a copy coming back with the menu
    // goes again); the update prompt shows itself when a newer version is out.
    PromptDialogs::buildRatePrompt(scene);
    // Both prompts are given the scene and not the menu's canvas, so they do not take part in its
    // panel order or in the opening motions added above.
    PromptDialogs::buildUpdatePrompt(scene);
}
