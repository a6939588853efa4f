// A played level as the renderer sees it, on the null device: the world
// view then the gun's, in few calls; a figure on every character, moving
// with it; the view's field of view following the aim, the gun hidden
// behind a scope picture and a muzzle flash after each shot.

#include "game/effects/BloodScreen.h"
#include "game/missions/HitBody.h"
#include "game/missions/LevelsController.h"
#include "game/missions/Level.h"
#include "game/missions/UIController.h"
#include "game/player/TouchControlsVisibility.h"
#include "game/scenes/FigureMotion.h"
#include "game/scenes/GameplayScene.h"
#include "ShippedContent.h"
#include "game/scenes/PlayerView.h"
#include "game/scenes/WesternArt.h"
#include "harness/TestEngine.h"
#include "platform/engine/anim/FigureRig.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderServer.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/UiPainter.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

namespace {

using namespace rm;

const GameplayScene::Content& content() { return shippedContent(); }

class GameplayArt : public ::testing::Test {
protected:
    TestEngine te;
    PhysicsWorld world;
    std::unique_ptr<NavSystem> nav;
    NullRenderDevice* device = nullptr;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<UiSystem> ui;

    void SetUp() override {
        input = std::make_unique<InputSystem>();
        input->attach(te.engine());
        ui = std::make_unique<UiSystem>(te.engine());
        world.attach(te.engine());
        nav = std::make_unique<NavSystem>(te.engine());
        auto d = std::make_unique<NullRenderDevice>();
        device = d.get();
        render = std::make_unique<RenderSystem>(te.engine(), std::move(d));
        render->setScreenSize(1280, 720);
    }
    void TearDown() override {
        te->scenes().unloadAll();
        render.reset();
        ui.reset();
        input->detach(te.engine());
        input.reset();
        nav.reset();
        world.detach();
    }
    // The first sheriff level (the town), started.
    void play() {
        ASSERT_TRUE(GameplayScene::choose(content(), 0, 0));
        te.loadScene(GameplayScene::kName, [](SceneBuild& b) { GameplayScene::build(b, content()); },
                     GameplayScene::kBuildIndex);
        te.step();
        ASSERT_TRUE(UIController::instence);
        UIController::instence->OnCLickLevelStart();
        te.stepSeconds(0.5f);
    }
    FpsPlayer* player() { return te->findObjectOfType<FpsPlayer>(); }
};

TEST_F(GameplayArt, APlayedLevelDrawsItsWorldThenTheGunInFewCalls) {
    play();
    ASSERT_EQ(device->views().size(), 2u);
    const ViewData& worldView = device->views()[0];
    const ViewData& gun = device->views()[1];
    EXPECT_EQ(worldView.clear, ClearFlags::Skybox);
    EXPECT_TRUE(worldView.fog);
    EXPECT_EQ(gun.clear, ClearFlags::DepthOnly);
    EXPECT_GT(worldView.draws.size(), 5u);
    EXPECT_LT(worldView.draws.size() + gun.draws.size(), 300u);
    EXPECT_FALSE(gun.draws.empty());
    for (const DrawCommand& c : gun.draws) EXPECT_EQ(c.layer, WesternArt::kLayerWeapon);
    for (const DrawCommand& c : worldView.draws) EXPECT_NE(c.layer, WesternArt::kLayerWeapon);
    // The town's near cells take no fog; the mesas and the plain on the
    // horizon do, and so does nothing of the gun.
    size_t fogged = 0;
    for (const DrawCommand& c : worldView.draws) fogged += c.fogged ? 1 : 0;
    EXPECT_GT(fogged, 0u);
    EXPECT_LT(fogged, worldView.draws.size());
    for (const DrawCommand& c : gun.draws) EXPECT_FALSE(c.fogged);

    // The static set is the playable map: the desert around it stays out,
    // so the timedemo's path and the shadows keep to the streets.
    const Bounds b = render->server().staticBounds();
    ASSERT_TRUE(b.valid());
    EXPECT_LT(b.max.x - b.min.x, 200.0f);
    EXPECT_LT(b.max.z - b.min.z, 200.0f);
}

// The town's art comes in one mesh per material and batch cell, the ground
// in tiles that cast no shadow: the view leaves the cells behind it
// undrawn, and each lamp lights only the draws it reaches.
TEST_F(GameplayArt, TheTownIsCulledByCellAndEachLampLightsOnlyWhatItReaches) {
    play();
    const float cell = RenderServer::kBatchCell;
    float sandArea = 0.0f;
    int sand = 0;
    Bounds all;
    for (MeshRenderer* r : te->findObjectsOfType<MeshRenderer>()) {
        if (r->gameObject().name() != "Art_ground" || !r->mesh()) continue;
        EXPECT_FALSE(r->castShadows());
        const Bounds b = r->mesh()->bounds();
        EXPECT_LE(b.max.x - b.min.x, cell + 0.01f);
        EXPECT_LE(b.max.z - b.min.z, cell + 0.01f);
        sandArea += (b.max.x - b.min.x) * (b.max.z - b.min.z);
        all.expand(b);
        ++sand;
    }
    EXPECT_GT(sand, 3);
    // Edge to edge: no gap, no overlap, the whole street's width.
    EXPECT_GT(all.max.x - all.min.x, 100.0f);
    EXPECT_NEAR(sandArea, (all.max.x - all.min.x) * (all.max.z - all.min.z), 1.0f);

    const ViewData& v = device->views()[0];
    size_t batched = 0, lit = 0;
    uint32_t used = 0;
    for (const DrawCommand& c : v.draws) {
        batched += c.batched ? 1 : 0;
        lit += c.lights ? 1 : 0;
        used |= c.lights;
    }
    EXPECT_LT(batched, render->server().batchCount());  // cells behind the camera stay out
    ASSERT_FALSE(v.pointLights.empty());
    EXPECT_GT(lit, 0u);
    EXPECT_LT(lit, v.draws.size());
    EXPECT_EQ(used >> v.pointLights.size(), 0u);  // no bit past the view's lights
}

TEST_F(GameplayArt, EveryCharacterWearsAFigureThatMovesWithIt) {
    play();
    Level* level = LevelsController::instence->level();
    ASSERT_TRUE(level);
    auto characters = level->gameObject().getComponentsInChildren<CharacterDamage>(true);
    ASSERT_FALSE(characters.empty());
    for (CharacterDamage* c : characters) {
        FigureMotion* f = c->gameObject().getComponentInChildren<FigureMotion>(true);
        ASSERT_TRUE(f) << c->gameObject().name();
        EXPECT_TRUE(FigureRig::find(f->gameObject()).complete()) << c->gameObject().name();
        // The sheriff's enemies are outlaws, with a gun in the hand.
        EXPECT_EQ(f->gameObject().name(), c->isFriendly ? "Lawman" : "Outlaw");
        EXPECT_TRUE(f->gameObject().findChild("Hips/Torso/UpperArm.R/LowerArm.R/Hand.R/Gun"));
    }
    for (HitBody* h : level->gameObject().getComponentsInChildren<HitBody>(true)) {
        if (!h->isCivilian) continue;
        EXPECT_TRUE(h->gameObject().findChild("Civilian")) << h->gameObject().name();
    }

    // Carried along at a walk, the legs swing; standing again, they settle.
    CharacterDamage* c = characters.front();
    FigureMotion* f = c->gameObject().getComponentInChildren<FigureMotion>(true);
    Transform* leg = FigureRig::find(f->gameObject()).transform(FigureBone::UpperLegL);
    ASSERT_TRUE(leg);
    float swing = 0.0f;
    for (int i = 0; i < 60; ++i) {
        c->transform().setPosition(c->transform().position() + Vec3(0.0f, 0.0f, 2.0f * te->time().fixedDeltaTime()));
        te.step();
        swing = std::max(swing, std::abs(leg->localEulerAngles().x));
    }
    EXPECT_GT(f->speed(), 1.0f);
    EXPECT_GT(swing, 10.0f);
    te.stepSeconds(1.5f);
    EXPECT_LT(f->speed(), 0.2f);
}

TEST_F(GameplayArt, TheViewFollowsTheAimHidesTheGunBehindAScopeAndFlashesOnEachShot) {
    play();
    FpsPlayer* p = player();
    ASSERT_TRUE(p);
    PlayerView* view = p->viewObject()->getComponent<PlayerView>();
    ASSERT_TRUE(view);
    Camera* cam = view->camera.get();
    ASSERT_TRUE(cam);
    EXPECT_EQ(Camera::main(te.engine()), cam);
    auto* aim = p->gameObject().getComponent<FpsAim>();
    auto* input = p->gameObject().getComponent<FpsInput>();
    auto* ws = p->gameObject().getComponent<WeaponSet>();
    ASSERT_TRUE(aim && input && ws);
    input->readDevices = false;
    EXPECT_NEAR(cam->fieldOfView, aim->fieldOfView(), 0.01f);

    // Each gun carries its model on the weapon layer and a flash at its muzzle.
    FpsWeapon* current = ws->currentWeapon();
    ASSERT_TRUE(current);
    ASSERT_LT(size_t(current->slot), view->flashes.size());
    GameObject* flash = view->flashes[size_t(current->slot)].get();
    ASSERT_TRUE(flash);
    EXPECT_FALSE(flash->activeSelf());
    ASSERT_TRUE(current->tryFire(p->viewObject()->transform().position(), p->viewObject()->transform().forward(), false,
                                 nullptr));
    te.step();
    EXPECT_TRUE(flash->activeInHierarchy());
    te.stepSeconds(0.3f);
    EXPECT_FALSE(flash->activeSelf());

    // Aiming a scoped gun: the field of view narrows with the aim, and the
    // gun's own camera stands down while the scope picture covers the view.
    const float wide = cam->fieldOfView;
    input->zoomHold = true;
    te.stepSeconds(1.0f);
    EXPECT_LT(cam->fieldOfView, wide - 5.0f);
    EXPECT_NEAR(cam->fieldOfView, aim->fieldOfView(), 0.01f);
    const bool scoped = ws->zoomOverlay && ws->zoomOverlay->activeInHierarchy();
    EXPECT_EQ(view->weaponCamera->activeSelf(), !scoped);
    input->zoomHold = false;
    te.stepSeconds(1.0f);
    EXPECT_TRUE(view->weaponCamera->activeSelf());

    // A dead player's gun is gone from the view.
    p->applyDamage(1000.0f);
    te.step();
    EXPECT_FALSE(view->weaponCamera->activeSelf());
}

// The pause dialog's slider sets the look sensitivity there and then.
TEST_F(GameplayArt, ThePauseSliderSetsTheLookSensitivity) {
    play();
    UIController* hud = UIController::instence;
    hud->OnCLickPause();
    te.step();
    auto* slider = hud->sensitivitySlider.object->getComponent<Slider>();
    ASSERT_TRUE(slider);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    slider->setValue(0.9f);
    EXPECT_NEAR(PrefStore::active()->getFloat("Sensitivity", 0.0f), 0.9f, 1e-4f);
    slider->setValue(0.0f);  // the knob stops at the lowest setting
    EXPECT_NEAR(PrefStore::active()->getFloat("Sensitivity", 0.0f), 0.2f, 1e-4f);
}

TEST_F(GameplayArt, ShotsRaiseBloodAndDustAndDynamiteBlowsUpInFlame) {
    play();
    FpsPlayer* p = player();
    ASSERT_TRUE(p);
    auto* hits = p->gameObject().getComponent<WeaponHitHandler>();
    ASSERT_TRUE(hits);
    const Vec3 eye = p->viewObject()->transform().position();
    ASSERT_TRUE(hits->fireRay(eye, Vec3(0.0f, -1.0f, 0.0f), 10.0f, 0.0f, 0.0f));
    GameObject* dust = te->find("ImpactDust");
    ASSERT_TRUE(dust);
    ASSERT_TRUE(dust->getComponent<ParticleSystem>());
    EXPECT_GT(dust->getComponent<ParticleSystem>()->aliveCount(), 0);

    // At each enemy in turn until one is in the open.
    Level* level = LevelsController::instence->level();
    GameObject* blood = nullptr;
    for (CharacterDamage* c : level->gameObject().getComponentsInChildren<CharacterDamage>()) {
        if (c->isFriendly || blood) continue;
        const Vec3 body = c->gameObject().findChild("Body")->transform().position();
        hits->fireRay(eye, glm::normalize(body - eye), 300.0f, 0.0f, 0.0f);
        blood = te->find("ImpactBlood");
    }
    ASSERT_TRUE(blood) << "no enemy in the open";
    EXPECT_GT(blood->getComponent<ParticleSystem>()->aliveCount(), 0);

    auto* ws = p->gameObject().getComponent<WeaponSet>();
    ASSERT_TRUE(ws->throwDynamite());
    GameObject* stick = te->find("Dynamite");
    ASSERT_TRUE(stick);
    EXPECT_TRUE(stick->findChild("Stick"));
    EXPECT_TRUE(stick->findChild("Fuse")->getComponent<ParticleSystem>()->isPlaying());
    GameObject* blast = nullptr;
    for (int i = 0; i < 300 && !blast; ++i) {
        te.step();
        blast = te->find("Explosion");
    }
    ASSERT_TRUE(blast);
    EXPECT_GT(blast->getComponent<ParticleSystem>()->aliveCount(), 0);
    ASSERT_TRUE(blast->getComponent<Light>());
    const float flare = blast->getComponent<Light>()->intensity;
    te.stepSeconds(0.4f);
    EXPECT_LT(blast->getComponent<Light>()->intensity, flare * 0.5f);
}

// Mouse play: the pointer is held while the level runs and let go for
// every dialog; Esc pauses; a click on the view takes a freed pointer back;
// with the on-screen controls in use it stays a finger.
TEST_F(GameplayArt, ThePointerIsHeldWhileTheLevelRunsAndFreedForDialogs) {
    ASSERT_TRUE(GameplayScene::choose(content(), 0, 0));
    te.loadScene(GameplayScene::kName, [](SceneBuild& b) { GameplayScene::build(b, content()); },
                 GameplayScene::kBuildIndex);
    te.stepSeconds(0.2f);
    UIController* hud = UIController::instence;
    ASSERT_TRUE(hud);
    EXPECT_FALSE(input->cursorCaptured()) << "the start dialog is up";
    hud->OnCLickLevelStart();
    te.stepSeconds(0.2f);
    EXPECT_TRUE(input->cursorCaptured());

    input->keyDown(Key::Escape);
    te.step();
    input->keyUp(Key::Escape);
    te.step();
    EXPECT_TRUE(hud->pauseDialog->activeSelf());
    EXPECT_FALSE(input->cursorCaptured());
    hud->OnCLickUnPause();
    te.stepSeconds(0.1f);
    EXPECT_TRUE(input->cursorCaptured());

    input->setCursorCaptured(false);  // as when the window loses focus
    te.stepSeconds(0.1f);
    EXPECT_FALSE(input->cursorCaptured());
    input->mouseButtonDown(MouseButton::Left);
    te.step();
    input->mouseButtonUp(MouseButton::Left);
    te.step();
    EXPECT_TRUE(input->cursorCaptured());

    TouchControlsVisibility::setTouchSeen(true);
    te.step();
    EXPECT_FALSE(input->cursorCaptured());
    TouchControlsVisibility::setTouchSeen(false);
}

// While the mouse plays, the on-screen controls are see-through: they stay
// in the HUD but out of the painted frame (each of their pixels would be
// blended to no effect), and a finger brings them back into it.
TEST_F(GameplayArt, HiddenTouchControlsAreLeftOutOfThePaintedFrame) {
    UiPainter painter{*device};
    render->setUiPainter([&](UiBatch& b, RenderDevice&) { painter.paint(te.engine(), b); });
    TouchControlsVisibility::setTouchSeen(false);
    play();
    auto seeThrough = [&] {
        size_t n = 0;
        for (const UiDrawItem& item : UiDrawList::build(te.engine()))
            n += (packColor(Rgba(item.color.r, item.color.g, item.color.b, item.color.a)) >> 24) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT(seeThrough(), 5u) << "the hidden controls are still in the HUD";
    const size_t hidden = device->ui().vertices.size();
    ASSERT_GT(hidden, 0u) << "the HUD itself is painted";
    for (const UiVertex& v : device->ui().vertices) ASSERT_NE(v.color >> 24, 0u) << "a see-through quad was painted";

    TouchControlsVisibility::setTouchSeen(true);
    te.stepSeconds(0.2f);
    EXPECT_EQ(seeThrough(), 0u);
    EXPECT_GT(device->ui().vertices.size(), hidden + 4 * 5) << "the shown controls are painted";
    TouchControlsVisibility::setTouchSeen(false);
}

// Fingers pause with the on-screen set's own button, under the bar, clear of
// the bar's figures and of every other control; the HUD's Pause, made for the
// mouse, gives way while the set shows and comes back with the mouse.
TEST_F(GameplayArt, AFingersPauseSitsUnderTheBarInPlaceOfTheHudsOwn) {
    TouchControlsVisibility::setTouchSeen(false);
    play();
    GameObject* hudPause = UIController::instence->pauseButton.get();
    ASSERT_TRUE(hudPause);
    EXPECT_TRUE(hudPause->activeSelf());
    TouchControlsVisibility::setTouchSeen(true);
    te.step();
    EXPECT_FALSE(hudPause->activeSelf());
    auto rectOf = [](GameObject* o) { return o->getComponent<RectTransform>()->screenRect(); };
    auto overlap = [](const UiRect& a, const UiRect& b) {
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
    };
    GameObject* hud = &UIController::instence->gameObject();
    GameObject* bar = hud->findChild("Bar");
    ASSERT_TRUE(bar);
    for (const char* set : {"WalkingControls", "StandingControls"}) {
        SCOPED_TRACE(set);
        GameObject* controls = hud->findChild(set) ? hud->findChild(set)->findChild("PlayerControls") : nullptr;
        ASSERT_TRUE(controls);
        GameObject* pause = controls->findChild("Pause");
        ASSERT_TRUE(pause);
        const UiRect box = rectOf(pause);
        EXPECT_FALSE(overlap(box, rectOf(bar)));
        for (GameObject* other : controls->children()) {
            if (other == pause || !other->getComponent<RectTransform>()) continue;
            EXPECT_FALSE(overlap(box, rectOf(other))) << other->name();
        }
    }
    TouchControlsVisibility::setTouchSeen(false);
    te.step();
    EXPECT_TRUE(hudPause->activeSelf());
}

} // namespace

namespace {

TEST_F(GameplayArt, AHurtPlayerSeesBloodThatFadesBackToTheMissingHealth) {
    play();
    FpsPlayer* p = player();
    ASSERT_TRUE(p);
    auto* blood = p->viewObject()->getComponent<BloodScreen>();
    ASSERT_TRUE(blood);
    Camera* cam = p->viewObject()->getComponent<Camera>();
    ASSERT_TRUE(cam);
    ASSERT_EQ(cam->imageEffects().size(), 1u);
    EXPECT_EQ(cam->imageEffects()[0], blood);
    te.step();
    EXPECT_FLOAT_EQ(blood->shownFade(), 0.0f);
    p->invulnerable = false;
    p->setHitPoints(60.0f);
    te.step();
    EXPECT_NEAR(blood->blendamount, 0.4f, 0.01f);  // what is missing
    p->applyDamage(30.0f);
    te.step();
    EXPECT_NEAR(blood->blendamount, 0.9f, 0.02f);  // plus the hit's share of what was left
    p->invulnerable = true;  // the level's outlaws shoot on
    te.stepSeconds(2.0f);
    const float missing = (100.0f - p->hitPoints()) / 100.0f;
    EXPECT_NEAR(blood->blendamount, missing, 0.01f);  // back to what is missing, and held there
    EXPECT_GT(missing, 0.65f);
}

} // namespace
