/*
 * Loads the showcase scenes against a null render device and judges them by the recorded frame and
 * by the objects they build. The fixture joins renderer, UI and painter so that HUD commands reach
 * the same device as the world's draws. The town is checked for its views, its drawing cost and
 * its timed effects; figures and guns are checked for the named parts in their hierarchy. A
 * separate test on sign lettering needs no engine and just counts triangles.
 */
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/GunModels.h"
#include "game/scenes/ShowcaseDirector.h"
#include "game/scenes/ShowcaseScene.h"
#include "game/scenes/WesternArt.h"

#include "harness/TestEngine.h"
#include "platform/engine/anim/FigureRig.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/UiPainter.h"
#include "platform/engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace rm;

class Showcase : public ::testing::Test {
protected:
    TestEngine te;
    NullRenderDevice* device = nullptr;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<UiPainter> painter;

    void SetUp() override {
        auto d = std::make_unique<NullRenderDevice>();
        // Kept because the render system takes ownership on the next line; the painter and the
        // tests reach the device through this pointer.
        device = d.get();
        render = std::make_unique<RenderSystem>(te.engine(), std::move(d));
        render->setScreenSize(1280, 720);
        ui = std::make_unique<UiSystem>(te.engine());
        painter = std::make_unique<UiPainter>(*device);
        // The device argument is ignored because the painter was already given the same device.
        // The callback uses painter and te, so both must live for as long as frames are rendered.
        render->setUiPainter([this](UiBatch& b, RenderDevice&) { painter->paint(te.engine(), b); });
        ShowcaseScene::registerWith(te.engine());
    }
    void TearDown() override {
        // Scene objects go before the systems they use, and the painter goes before the render
        // system, which owns the device the painter refers to.
        te->scenes().unloadAll();
        painter.reset();
        render.reset();
        ui.reset();
    }
};

TEST_F(Showcase, TheTownBuildsAndRunsHeadlessInFewDrawCalls) {
    ASSERT_TRUE(te->scenes().loadSceneNow("Showcase"));
    te.stepSeconds(1.0f);
    ASSERT_EQ(device->views().size(), 2u);  // the world, then the gun over it
    const ViewData& world = device->views()[0];
    const ViewData& gun = device->views()[1];
    EXPECT_EQ(world.clear, ClearFlags::Skybox);
    EXPECT_EQ(gun.clear, ClearFlags::DepthOnly);
    EXPECT_FALSE(gun.fog);
    for (const DrawCommand& c : world.draws) EXPECT_NE(c.layer, WesternArt::kLayerWeapon);
    ASSERT_FALSE(gun.draws.empty());
    for (const DrawCommand& c : gun.draws) EXPECT_EQ(c.layer, WesternArt::kLayerWeapon);
    const FrameStats& s = render->lastStats();
    // The two limits work together: few draw calls alone would also pass for an empty town, so the
    // triangle count proves that there is plenty in the frame.
    EXPECT_LT(s.drawCalls, 300);
    EXPECT_GT(s.triangles, 20000);
    EXPECT_GT(render->server().batchCount(), 3u);
    EXPECT_GT(device->shadow().size, 0);
    EXPECT_GE(world.pointLights.size(), 4u);  // lanterns near the camera
    // The HUD: panels, icons and labels reach the frame.
    int text = 0;
    for (const UiCommand& c : device->ui().commands) text += c.alphaTexture ? 1 : 0;
    EXPECT_GT(text, 0);
}

TEST_F(Showcase, TheDirectorFiresFlickersAndBleedsOnGameTime) {
    ASSERT_TRUE(te->scenes().loadSceneNow("Showcase"));
    auto* director = te->findObjectOfType<ShowcaseDirector>();
    ASSERT_NE(director, nullptr);
    te.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(director->bloodFade(), 0.0f);
    // There is one full-screen pass at a time: the vignette while no blood shows, and later the
    // blood overlay in its place, not on top of it.
    ASSERT_EQ(device->passes().size(), 1u);
    EXPECT_EQ(device->passes()[0]->shader, MaterialShader::Vignette);
    // Steps add up from the load: 0.5 + 0.4 reaches 0.9 s, just after the shot, and another 2.3
    // reaches 3.2 s, while the blood from the hit is still strong.
    te.stepSeconds(0.4f);  // the first shot at 0.8 s
    EXPECT_GT(director->smoke->aliveCount(), 0);
    te.stepSeconds(2.3f);  // the hit at 3 s
    EXPECT_GT(director->bloodFade(), 0.5f);
    ASSERT_EQ(device->passes().size(), 1u);
    EXPECT_EQ(device->passes()[0]->shader, MaterialShader::BloodOverlay);
    EXPECT_GT(device->passes()[0]->getFloat("_fade"), 0.5f);
    // A set drops equal values, so more than four entries means at least five lanterns differ at
    // this instant; lanterns flickering in step would leave one.
    std::set<float> intensities;
    for (auto& l : director->lanterns) intensities.insert(l->intensity);
    EXPECT_GT(intensities.size(), 4u);  // each lantern on its own noise row
}

TEST_F(Showcase, CharactersAreRiggedFiguresWithASeparateHead) {
    te.loadScene("Figures", [](SceneBuild& b) {
        for (Faction f : {Faction::Outlaw, Faction::Lawman, Faction::Civilian, Faction::Hostage})
            FigureBuilder::character(b.scene(), nullptr, f, 1);
        FigureBuilder::horse(b.scene(), nullptr, 0);
    });
    te.step();
    for (const char* name : {"Outlaw", "Lawman", "Civilian", "Hostage"}) {
        GameObject* root = te->find(name);
        ASSERT_NE(root, nullptr) << name;
        FigureRig rig = FigureRig::find(*root);
        EXPECT_TRUE(rig.complete()) << name;
        // Every part of the head hangs below the Head bone, so a hit there is a headshot.
        auto head = rig.bone(FigureBone::Head)->getComponentsInChildren<MeshRenderer>();
        EXPECT_GE(head.size(), 5u) << name;
        EXPECT_NE(rig.bone(FigureBone::Head)->findChild("HatCrown"), nullptr) << name;
    }
    // The full paths also pin the bone chain from Hips through Torso to Head. Bandana and Badge
    // tell the outlaw from the lawman.
    EXPECT_NE(te->find("Outlaw/Hips/Torso/Head/Bandana"), nullptr);
    EXPECT_EQ(te->find("Lawman/Hips/Torso/Head/Bandana"), nullptr);
    EXPECT_NE(te->find("Lawman/Hips/Torso/Badge"), nullptr);
    EXPECT_NE(te->find("Horse"), nullptr);
}

TEST_F(Showcase, EveryGunKindHasAModelWithHandsAndAMuzzle) {
    ASSERT_TRUE(te->scenes().loadSceneNow("Guns"));
    te.step();
    std::set<size_t> triangleCounts;
    // Walks the enum up to Count, so a newly added kind is tested without touching this loop. Its
    // object in the scene must carry the name that GunModels::name returns.
    for (int i = 0; i < int(GunKind::Count); ++i) {
        GameObject* gun = te->find(std::string(GunModels::name(GunKind(i))));
        ASSERT_NE(gun, nullptr) << GunModels::name(GunKind(i));
        EXPECT_NE(gun->findChild("Muzzle"), nullptr);
        GameObject* hands = gun->findChild("Hands");
        ASSERT_NE(hands, nullptr);
        EXPECT_GT(hands->getComponent<MeshRenderer>()->mesh()->triangleCount(), 0u);
        size_t tris = 0;
        for (MeshRenderer* r : gun->getComponentsInChildren<MeshRenderer>()) tris += r->mesh()->triangleCount();
        // Totals that match collapse into one entry and fail the final size check, so two guns
        // with equal triangle counts fail even if their shapes differ.
        triangleCounts.insert(tris);
    }
    EXPECT_NE(te->find("DualRevolvers/Muzzle2"), nullptr);
    EXPECT_NE(te->find("DoubleBarrel/Muzzle2"), nullptr);
    EXPECT_EQ(triangleCounts.size(), size_t(GunKind::Count));  // no two guns alike
}

} // namespace

namespace {

// Every letter of a long sign is painted: a word's faces are its letters' faces.
TEST(WesternArtLetters, ALongSignKeepsEveryLetter) {
    // Each call starts a fresh builder, so the result counts the triangles of this text alone.
    auto faces = [](const std::string& text) {
        rm::MeshBuilder b;
        WesternArt::letters(b, text, rm::Mat4(1.0f), 0.5f, rm::Rgba(1.0f));
        return b.triangleCount();
    };
    const std::string word = "GENERAL STORE AND TELEGRAPH OFFICE";
    size_t sum = 0;
    // Spaces go through the same call as letters, so whatever they add counts on both sides of the
    // comparison.
    for (char c : word) sum += faces(std::string(1, c));
    // Guards the equality below, which would also hold if nothing were painted and both sides were
    // zero.
    EXPECT_GT(faces("R"), 0u);
    EXPECT_EQ(faces(word), sum);
}

} // namespace
