/*
 * Checks the turning gun models of the shop by reading back what the null render device recorded.
 * The fixture loads the menu and taps its way to the shop, and each test then taps, steps or
 * resizes and asks overUi which views were drawn above the UI in the latest frame. A model counts
 * as right when its view comes from the camera under the expected gun and its viewport matches
 * that gun's Model box. A last test, outside the fixture, runs the menu with no render system.
 */
#include "game/frontend/WeaponSelection.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/WesternArt.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/web/GameConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace rm;

namespace {

// The real main menu with the UI toolkit and the null render device, the
// gun shop open on its primary page.
class ShopTurntableTest : public ::testing::Test {
protected:
    // The UI and render systems and the configuration are in place before the scene loads. The two
    // taps at the end leave gun 0 of the primary page showing, which is where each fixture test
    // begins.
    ShopTurntableTest() {
        t->scenes().registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                                  [](SceneBuild& b) { MainMenuScene::build(b, {}); });
        ui = std::make_unique<UiSystem>(t.engine());
        auto d = std::make_unique<NullRenderDevice>();
        // The raw pointer is taken before ownership moves into the render system, and is good only
        // until render is reset.
        device = d.get();
        render = std::make_unique<RenderSystem>(t.engine(), std::move(d));
        EXPECT_EQ(GameConfig::load(GameConfig::defaultPath(), config), "");
        GameConfig::install(t.engine(), config);
        t->scenes().loadSceneNow(MainMenuScene::kName);
        t.step();
        EXPECT_TRUE(tap("MainCanvas/MainMenu/Sheriff"));
        EXPECT_TRUE(tap("MainCanvas/SherifLevels/Levels/0"));
    }
    ~ShopTurntableTest() override {
        // The scene is unloaded while the render and UI systems still exist, since its cameras and
        // canvases work with them.
        t->scenes().unloadAll();
        render.reset();
        ui.reset();
        t.prefs().save();
    }
    GameObject* at(const std::string& path) {
        GameObject* o = t->find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    bool tap(const std::string& path) {
        bool ok = ui->events().tap(at(path));
        // The frame stepped here makes the device record the result of the tap, so overUi can be
        // asked directly afterwards.
        t.step();
        return ok;
    }
    static std::string gun(int id) { return "MainCanvas/GunSelection/PrimaryGuns/Guns/" + std::to_string(id); }
    // The views the last frame drew over the UI.
    std::vector<const ViewData*> overUi() const {
        // The pointers refer to the device's own record of a frame, so fetch them again after each
        // step instead of keeping them.
        std::vector<const ViewData*> out;
        for (const ViewData& v : device->views())
            if (v.overUi) out.push_back(&v);
        return out;
    }
    Camera* camera(int id) { return at(gun(id) + "/Turntable/Camera")->getComponent<Camera>(); }
    // The box on screen as a share of the screen, as a viewport reads it.
    Vec4 box(int id) {
        UiRect r = at(gun(id) + "/Model")->getComponent<RectTransform>()->screenRect();
        Vec2 screen = ui->screenSize();
        // Dividing by the screen size gives shares from 0 to 1: a left edge at 320 on a screen
        // 1280 wide becomes 0.25.
        return Vec4(r.min / screen, r.size / screen);
    }
    static void expectNear(const Vec4& a, const Vec4& b) {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << i;
    }
    // Turn of the shown gun's turntable about the vertical, in degrees.
    float turn(int id) {
        // With x and z at zero the rotation is purely about the vertical, so y and w are the sine
        // and cosine of half the angle. At -36 degrees they are about -0.309 and 0.951; atan2
        // gives -18 degrees, and doubling restores -36.
        Quat q = at(gun(id) + "/Turntable/Pivot")->transform().rotation();
        EXPECT_NEAR(q.x, 0.0f, 1e-4f);
        EXPECT_NEAR(q.z, 0.0f, 1e-4f);
        return glm::degrees(2.0f * std::atan2(q.y, q.w));
    }

    TestEngine t;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<RenderSystem> render;
    NullRenderDevice* device = nullptr;
    GameConfig config;
};

TEST_F(ShopTurntableTest, TheShownGunsModelIsDrawnLitOverThePanelInsideItsBox) {
    ASSERT_TRUE(at(gun(0))->activeInHierarchy());
    t.step();
    using Call = NullRenderDevice::Call;
    EXPECT_EQ(device->calls(), (std::vector<Call>{Call::Ui, Call::View})) << "the menu has no world; the model comes last";
    auto views = overUi();
    ASSERT_EQ(views.size(), 1u);
    const ViewData& v = *views[0];
    EXPECT_EQ(v.camera, camera(0)->handle());
    // Clearing only depth keeps the colours already drawn, so the panel stays visible around the
    // gun.
    EXPECT_EQ(v.clear, ClearFlags::DepthOnly);
    expectNear(v.viewport, box(0));
    ASSERT_GE(v.draws.size(), 2u) << "metal and wood";
    for (const DrawCommand& c : v.draws) EXPECT_EQ(c.layer, WesternArt::kLayerShop);
    EXPECT_GT(v.sunColor.r + v.sunColor.g + v.sunColor.b, 1.0f) << "the lamp lights it";
    // Only the shown gun's turntable is live.
    for (int id = 1; id < 6; ++id) EXPECT_FALSE(at(gun(id) + "/Turntable")->activeInHierarchy()) << id;
}

TEST_F(ShopTurntableTest, TheModelSwitchesWithTheShownGunAndTurnsWhileShown) {
    t.stepSeconds(2.0f);
    const float turned = turn(0);
    // Two seconds at 18 degrees make 36, negative for clockwise. The half degree of slack is worth
    // about 0.03 s of turning.
    EXPECT_NEAR(turned, -36.0f, 0.5f) << "18 degrees a second, clockwise from above";

    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/3"));
    EXPECT_FALSE(at(gun(0) + "/Turntable")->activeInHierarchy());
    auto views = overUi();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->camera, camera(3)->handle());
    t.stepSeconds(1.0f);
    // The pivot can still be found and read while its turntable is inactive, which is how the
    // halted angle is compared with the one saved before the switch.
    EXPECT_NEAR(turn(0), turned, 1e-3f) << "a hidden model stands still";
    EXPECT_LT(turn(3), -15.0f);

    // The secondary page shows its own gun, and the primary's goes.
    ASSERT_TRUE(tap("MainCanvas/GunSelection/S"));
    views = overUi();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->camera,
              at("MainCanvas/GunSelection/SecondaryGuns/Guns/0/Turntable/Camera")->getComponent<Camera>()->handle());

    ASSERT_TRUE(tap("MainCanvas/GunSelection/Back"));
    EXPECT_TRUE(overUi().empty()) << "the shop is closed";
}

TEST_F(ShopTurntableTest, TheViewportFollowsTheBoxWhenTheWindowChanges) {
    t.stepSeconds(0.5f);  // the shop has grown into place
    const UiRect before = at(gun(0) + "/Model")->getComponent<RectTransform>()->screenRect();
    // The UI and the render system each hold a screen size, so both are told; the box comes from
    // the first and the drawn view from the second.
    ui->setScreenSize(1920, 1080);
    render->setScreenSize(1920, 1080);
    t.step();
    const UiRect after = at(gun(0) + "/Model")->getComponent<RectTransform>()->screenRect();
    // The factor 1.5 is the step from 1280 by 720 to 1920 by 1080.
    EXPECT_NEAR(after.size.x, before.size.x * 1.5f, 0.01f) << "the canvas scales from its reference";
    auto views = overUi();
    ASSERT_EQ(views.size(), 1u);
    expectNear(views[0]->viewport, box(0));

    // A window of another shape: the box keeps its own shape, so does the projection.
    ui->setScreenSize(1000, 800);
    render->setScreenSize(1000, 800);
    t.step();
    views = overUi();
    ASSERT_EQ(views.size(), 1u);
    expectNear(views[0]->viewport, box(0));
    const Vec4 vp = views[0]->viewport;
    // In a perspective matrix [1][1] over [0][0] is the width-to-height ratio. It must equal the
    // viewport's ratio in pixels, hence the shares multiplied by 1000 and 800; otherwise the gun
    // would look stretched.
    EXPECT_NEAR(views[0]->projection[1][1] / views[0]->projection[0][0], (vp.z * 1000.0f) / (vp.w * 800.0f), 1e-3f);
    EXPECT_NEAR((vp.z * 1000.0f) / (vp.w * 800.0f), 420.0f / 172.0f, 0.02f);
}

TEST_F(ShopTurntableTest, ADialogOverTheBoxHidesTheModelUntilItCloses) {
    // Leaves no money for gun 1, so that Buy raises the notice.
    PrefsManager::setTotalCash(-PrefsManager::getTotalCash());
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/1"));
    // Shows that the model was drawn before the purchase, so its absence afterwards is due to the
    // notice.
    ASSERT_EQ(overUi().size(), 1u);
    ASSERT_TRUE(tap(gun(1) + "/Buy"));
    ASSERT_TRUE(at("MainCanvas/GunSelection/NotEnoughCash")->activeInHierarchy());
    EXPECT_TRUE(overUi().empty()) << "the notice covers the box";
    // Further frames prove that the model stays hidden and does not come back while the notice is
    // open.
    t.stepFrames(3);
    EXPECT_TRUE(overUi().empty());
    ASSERT_TRUE(tap("MainCanvas/GunSelection/NotEnoughCash/Ok"));
    ASSERT_EQ(overUi().size(), 1u);
    EXPECT_EQ(overUi()[0]->camera, camera(1)->handle());
}

// Without a render system (a headless run) the same menu builds and runs.
TEST(ShopTurntableHeadless, TheShopRunsWithoutARenderer) {
    TestEngine t;
    t->scenes().registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                              [](SceneBuild& b) { MainMenuScene::build(b, {}); });
    UiSystem ui(t.engine());
    GameConfig config;
    ASSERT_EQ(GameConfig::load(GameConfig::defaultPath(), config), "");
    GameConfig::install(t.engine(), config);
    t->scenes().loadSceneNow(MainMenuScene::kName);
    t.step();
    // Opens the shop by switching its object on directly, without the taps the fixture uses.
    t->find("MainCanvas/GunSelection")->setActive(true);
    t.stepSeconds(1.0f);
    GameObject* pivot = t->find("MainCanvas/GunSelection/PrimaryGuns/Guns/0/Turntable/Pivot");
    ASSERT_TRUE(pivot);
    // w is the cosine of half the angle, so 18 degrees gives about 0.988, while 0.9999 is passed
    // after roughly 1.6 degrees. The absolute value is needed because a quaternion and its
    // negative are the same rotation.
    EXPECT_LT(std::abs(pivot->transform().rotation().w), 0.9999f) << "it turns all the same";
    t->scenes().unloadAll();
}

} // namespace
