// The gun in the hands of a played level, on the common screen shapes and
// upright phones, through the shipped level on the null device. At the hip
// it is no bigger upright than on a 16:9 screen. Aimed, open sights are the
// gun's own: nothing of the HUD darkens the view, the gun stays in sight
// with its front post's tip on the point of aim, standing in the rear notch
// with daylight either side, and it covers little of the view. A scoped
// rifle still looks through its scope picture, its gun put away. The world
// seen round the gun keeps a square's width of view upright, as wide screens
// keep their height, with the aim on the screen's middle.

#include "game/missions/UIController.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/PlayerView.h"
#include "game/scenes/WeaponCoverage.h"
#include "ShippedContent.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "game/scenes/WorldViewChecks.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/SpriteAtlas.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rm;
using rm::test::Coverage;
using rm::test::drawInto;

struct Screen {
    int w, h;
    const char* shape;
};
const Screen kScreens[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {720, 1280, "a phone upright"}, {1080, 2340, "a tall phone upright"}};

class MissionGunViewTest : public ::testing::Test {
protected:
    TestEngine te;
    PhysicsWorld world;
    std::unique_ptr<NavSystem> nav;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<UiSystem> ui;
    const SpriteAtlas icons = SpriteAtlas::makeGameIcons();

    void SetUp() override {
        input = std::make_unique<InputSystem>();
        input->attach(te.engine());
        ui = std::make_unique<UiSystem>(te.engine());
        world.attach(te.engine());
        nav = std::make_unique<NavSystem>(te.engine());
        render = std::make_unique<RenderSystem>(te.engine(), std::make_unique<NullRenderDevice>());
        setScreen(1280, 720);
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
    void setScreen(int w, int h) {
        render->setScreenSize(w, h);
        ui->setScreenSize(w, h);
    }
    // The town, started with primary `gun` of the shop in the hands.
    // `type` 2: secondary `gun` of the shop.
    void play(int gun, int type = 1) {
        PrefsManager::setGunType(type);
        if (type == 1) PrefsManager::setSelectedGun(gun);
        else PrefsManager::setSelectedSecondary(gun);
        ASSERT_TRUE(GameplayScene::choose(shippedContent(), 0, 0));
        te.loadScene(GameplayScene::kName, [](SceneBuild& b) { GameplayScene::build(b, shippedContent()); },
                     GameplayScene::kBuildIndex);
        te.step();
        ASSERT_TRUE(UIController::instence);
        UIController::instence->OnCLickLevelStart();
        te.stepSeconds(0.5f);
        FpsPlayer* p = te->findObjectOfType<FpsPlayer>();
        ASSERT_TRUE(p);
        view = p->viewObject()->getComponent<PlayerView>();
        weapons = p->gameObject().getComponent<WeaponSet>();
        fingers = p->gameObject().getComponent<FpsInput>();
        ASSERT_TRUE(view && weapons && fingers && weapons->currentWeapon());
        fingers->readDevices = false;
    }
    void aim(bool on) {
        fingers->zoomHold = on;
        te.stepSeconds(1.5f);  // the view and the gun settled
    }
    // The cells of the screen the HUD's zoom overlay darkens, its pictures' ink counted.
    Coverage overlayCover(const Screen& s) {
        Coverage c(s.w, s.h, 8);
        GameObject* overlay = weapons->zoomOverlay.get();
        for (const UiDrawItem& item : UiDrawList::build(te.engine())) {
            if (item.kind != UiDrawKind::Image || !overlay || !item.object) continue;
            bool under = false;
            for (GameObject* o = item.object; o && !under; o = o->parent()) under = o == overlay;
            if (!under || item.color.a < 0.5f) continue;
            const Sprite* sprite = item.sprite.empty() ? nullptr : icons.find(item.sprite);
            for (int y = 0; y < c.rows; ++y)
                for (int x = 0; x < c.cols; ++x) {
                    const Vec2 p((float(x) + 0.5f) * 8.0f, (float(y) + 0.5f) * 8.0f);
                    if (!item.rect.contains(p)) continue;
                    const Vec2 f = (p - item.rect.min) / item.rect.size;
                    const bool ink = !sprite || icons.alphaAt(*sprite, int(f.x * float(sprite->width)),
                                                              int(f.y * float(sprite->height))) > 128;
                    if (ink) c.cells[size_t(y * c.cols + x)] = 1;
                }
        }
        return c;
    }
    static float share(const Coverage& c) { return float(c.count()) / float(c.cols * c.rows); }
    Coverage gunCover(const Screen& s, int cell) {
        Coverage c(s.w, s.h, cell);
        auto* cam = view->weaponCamera->getComponent<Camera>();
        drawInto(c, &weapons->currentWeapon()->gameObject(), cam->viewProjection(float(s.w) / float(s.h)),
                 Vec2(float(s.w), float(s.h)));
        return c;
    }

    PlayerView* view = nullptr;
    WeaponSet* weapons = nullptr;
    FpsInput* fingers = nullptr;
};

TEST_F(MissionGunViewTest, TheLeverRifleAimsDownItsOwnSightsOverAClearView) {
    play(0);
    ASSERT_EQ(weapons->currentWeapon()->gun().name, "Lever Rifle");
    ASSERT_EQ(weapons->currentWeapon()->gun().scope, "scope_iron");
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.shape);
        setScreen(s.w, s.h);
        aim(true);
        EXPECT_TRUE(view->weaponCamera->activeSelf()) << "the gun in sight";
        EXPECT_EQ(overlayCover(s).count(), 0) << "nothing of the HUD over the view";
        const Coverage c = gunCover(s, 2);
        const int middle = c.rows / 2, centre = c.cols / 2;
        EXPECT_LT(share(c), 0.1f) << "the gun covers little of the view";
        EXPECT_EQ(c.count([&](Vec2 p) { return p.y > float(s.h) * 0.5f + 2.0f; }), 0) << "over the line of sight";
        const int tip = topCoveredRow(c, centre);
        ASSERT_GE(tip, 0) << "a post down the middle";
        EXPECT_LE(std::abs(tip - middle) * 2, s.h / 100) << "the tip " << (middle - tip) * 2 << " px off the aim";
        const int row = tip - 1;
        for (int step : {-1, 1}) {
            const std::vector<int> runs = runsFromTheMiddle(c, row, step);
            ASSERT_GE(runs.size(), 3u) << "post, gap, ear going " << (step < 0 ? "left" : "right");
            EXPECT_GE(runs[1], 1) << "daylight between the post and the ear";
            EXPECT_GE(runs[2], 2) << "the ear";
        }
        aim(false);
    }
}

// The scopes keep their pictures: the view darkened round a clear middle,
// the gun put away behind it.
TEST_F(MissionGunViewTest, AScopedRifleStillLooksThroughItsScopePicture) {
    play(2);
    ASSERT_EQ(weapons->currentWeapon()->gun().scope, "scope_carbine");
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.shape);
        setScreen(s.w, s.h);
        aim(true);
        EXPECT_FALSE(view->weaponCamera->activeSelf()) << "the gun behind its scope";
        const Coverage c = overlayCover(s);
        EXPECT_GT(share(c), 0.5f) << "the scope's dark, to the edges";
        EXPECT_FALSE(c.at(Vec2(float(s.w), float(s.h)) * 0.5f)) << "the aim point seen";
        aim(false);
        EXPECT_TRUE(view->weaponCamera->activeSelf());
        EXPECT_EQ(overlayCover(s).count(), 0);
    }
}

TEST_F(MissionGunViewTest, AtTheHipAGunIsNoBiggerUprightThanOnA16By9Screen) {
    for (int gun : {0, 1, 2, 3}) {
        play(gun);
        const std::string name = weapons->currentWeapon()->gun().name;
        float wide = 0.0f;
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(name + " on " + s.shape);
            setScreen(s.w, s.h);
            te.stepSeconds(0.2f);
            const float covered = share(gunCover(s, 4));
            EXPECT_GT(covered, 0.03f) << "in view";
            if (wide == 0.0f) wide = covered;  // 16:9 comes first
            if (s.w > s.h) {
                EXPECT_LT(covered, 0.12f) << "not filling the view";
            } else {
                EXPECT_LT(covered, wide * 1.05f) << "no bigger than on 16:9 (" << wide << ")";
            }
        }
        te->scenes().unloadAll();
    }
}

// The "Elbow" ends of the forearms under `o` still shown.
void elbowsUnder(GameObject* o, std::vector<Vec3>& out) {
    if (!o->activeSelf()) return;
    if (o->name() == "Elbow") out.push_back(o->transform().position());
    for (GameObject* c : o->children()) elbowsUnder(c, out);
}

// Each forearm runs from its hand out of the view, so the hands are held
// by arms rather than by sleeves hanging in the air; aimed, the lever
// rifle's right arm has gone under the cheek with the stock.
TEST_F(MissionGunViewTest, EachForearmRunsFromItsHandOutOfTheView) {
    struct Arms {
        const char* gun;
        size_t atTheHip, aimed;  // arms in sight; aimed, with the gun in view
    };
    const Arms arms[] = {{"Lever Rifle", 2, 1}, {"Trench Gun", 2, 2},  {"Bolt Carbine", 2, 2},
                         {"Long Rifle", 2, 2},  {"Coach Gun", 2, 2},   {"Six Shooter", 1, 1},
                         {"Twin Pistols", 2, 2}, {"Sawn-offs", 1, 1}, {"Cavalry Revolver", 1, 1}};
    play(0);
    auto* cam = view->weaponCamera->getComponent<Camera>();
    for (const Arms& a : arms) {
        int slot = -1;
        for (size_t i = 0; i < weapons->weapons.size(); ++i)
            if (weapons->weapons[i] && weapons->weapons[i]->gun().name == a.gun) slot = int(i);
        ASSERT_GE(slot, 0) << a.gun;
        if (slot != weapons->currentIndex()) {
            ASSERT_TRUE(weapons->switchWeapon(slot)) << a.gun;
        }
        te.stepSeconds(1.5f);
        ASSERT_EQ(weapons->currentWeapon()->gun().name, a.gun);
        for (const Screen& s : kScreens)
            for (bool aimed : {false, true}) {
                SCOPED_TRACE(std::string(a.gun) + " on " + s.shape + (aimed ? ", aimed" : ", at the hip"));
                setScreen(s.w, s.h);
                aim(aimed);
                const bool inView = view->weaponCamera->activeSelf();
                if (!aimed) {
                    EXPECT_TRUE(inView);
                }
                std::vector<Vec3> elbows;
                if (inView) elbowsUnder(&weapons->currentWeapon()->gameObject(), elbows);
                EXPECT_EQ(elbows.size(), !inView ? 0 : aimed ? a.aimed : a.atTheHip);
                const Mat4 vp = cam->viewProjection(float(s.w) / float(s.h));
                for (const Vec3& e : elbows) {
                    const Vec4 c = vp * Vec4(e, 1.0f);
                    ASSERT_GT(c.w, cam->nearClipPlane) << "in front of the eye";
                    const Vec2 ndc = Vec2(c) / c.w;
                    EXPECT_TRUE(ndc.y < -1.0f || std::abs(ndc.x) > 1.0f)
                        << "the elbow at " << ndc.x << ", " << ndc.y << " is in sight";
                    EXPECT_LT(ndc.y, 0.0f) << "below the aim";
                }
            }
        aim(false);
    }
}

// Upright the street is seen as wide as on a square screen, not as a
// narrow strip; on wide screens the view keeps its height. The aim, and so
// the crosshair and the shot, stay on the middle.
TEST_F(MissionGunViewTest, TheWorldKeepsASquaresWidthOfViewUpright) {
    play(0);
    Camera* world = view->camera.get();
    ASSERT_TRUE(world);
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.shape);
        setScreen(s.w, s.h);
        te.step();
        rm::test::expectSquaresWidthUpright(*world, s.w, s.h);
    }
}

// A shot's smoke puffs from the muzzle at the hip; with the gun up at the
// eye it is left out, as it would hang over the point of aim.
TEST_F(MissionGunViewTest, AShotSmokesFromTheMuzzleAtTheHipAndNotOverTheSights) {
    play(0);
    ASSERT_TRUE(view->smoke);
    FpsWeapon* gun = weapons->currentWeapon();
    const Transform& eye = view->gameObject().transform();
    const size_t slot = size_t(gun->slot);
    ASSERT_LT(slot, view->flashes.size());
    aim(true);
    ASSERT_TRUE(gun->tryFire(eye.position(), eye.forward(), true, nullptr));
    te.step();
    EXPECT_TRUE(view->flashes[slot]->activeInHierarchy()) << "the flash shows";
    EXPECT_EQ(view->smoke->aliveCount(), 0) << "no smoke over the sights";
    aim(false);
    te.stepSeconds(1.0f);  // ready again
    const Vec3 muzzle = view->flashes[slot]->transform().position();
    ASSERT_TRUE(gun->tryFire(eye.position(), eye.forward(), false, nullptr));
    te.step();
    EXPECT_GT(view->smoke->aliveCount(), 0);
    EXPECT_LT(glm::length(view->smoke->transform().position() - muzzle), 0.05f) << "from the muzzle";
}

}  // namespace
