#include "game/frontend/LevelSelection.h"
#include "game/frontend/LevelSelectionSherif.h"
#include "game/frontend/MainUIController.h"
#include "game/frontend/WeaponSelection.h"
#include "game/frontend/WeaponStatus.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/web/GameConfig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rm;

namespace {

// The real splash and main-menu scenes, with the UI toolkit taking taps,
// and a stand-in gameplay scene that takes a few frames to build.
class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest() {
        t->scenes().registerScene(SplashScene::kIndex, SplashScene::kName, [](SceneBuild& b) { SplashScene::build(b); });
        t->scenes().registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                                  [](SceneBuild& b) { MainMenuScene::build(b, {}); });
        t->scenes().registerScene(2, "Gameplay", [](SceneBuild& b) {
            b.scene().createObject("GameplayRoot");
            for (int i = 0; i < 5; ++i) b.step([] {});
        });
        ui = std::make_unique<UiSystem>(t.engine());
        // What start-up reads: pages and promotion links.
        EXPECT_EQ(GameConfig::load(GameConfig::defaultPath(), config), "");
        GameConfig::setActive(&config);
    }
    ~FrontEndTest() override {
        t->scenes().unloadAll();
        ui.reset();
        t.prefs().save();
        GameConfig::setActive(nullptr);
    }
    void openMenu() {
        t->scenes().loadSceneNow(MainMenuScene::kName);
        t.step();
    }
    GameObject* at(const std::string& path) {
        GameObject* o = t->find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    bool tap(const std::string& path) {
        bool ok = ui->events().tap(at(path));
        t.step();
        return ok;
    }
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }

    TestEngine t;
    std::unique_ptr<UiSystem> ui;
    GameConfig config;
};

TEST_F(FrontEndTest, SplashMovesOnToTheMainMenuOnceConsentIsSettled) {
    t.prefs().setInt("isConsentYes", 1);
    t->scenes().loadSceneNow(SplashScene::kName);
    t.stepFrames(2);
    EXPECT_EQ(t->scenes().activeScene()->name(), "Main");
    EXPECT_TRUE(shown("MainCanvas/MainMenu"));
    EXPECT_TRUE(t->find("PopupService")) << "the popup service outlives the splash";
    EXPECT_EQ(at("MainCanvas/MainMenu/Cash")->getComponent<Text>()->text, "500");
}

TEST_F(FrontEndTest, ALevelButtonRecordsTheLevelAndOpensTheGunShopWhosePlayLoadsGameplay) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Sheriff"));
    EXPECT_EQ(LevelSelectionSherif::sORg, 0);
    EXPECT_TRUE(shown("MainCanvas/SherifLevels"));
    EXPECT_FALSE(at("MainCanvas/SherifLevels/Levels/1")->getComponent<Button>()->isInteractable())
        << "a new player has only the first level";
    EXPECT_FALSE(tap("MainCanvas/SherifLevels/Levels/1"));

    ASSERT_TRUE(tap("MainCanvas/SherifLevels/Levels/0"));
    EXPECT_FALSE(shown("MainCanvas/SherifLevels"));
    EXPECT_TRUE(shown("MainCanvas/GunSelection"));
    EXPECT_EQ(PrefsManager::getCurrentSherifLevel(), 0);
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 0);
    EXPECT_EQ(PrefsManager::getGunType(), 1);
    EXPECT_TRUE(shown("MainCanvas/GunSelection/PrimaryGuns/Guns/0"));
    EXPECT_FALSE(shown("MainCanvas/GunSelection/PrimaryGuns/Guns/0/Buy")) << "the first gun is owned";

    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play"));
    EXPECT_FALSE(shown("MainCanvas/GunSelection"));
    EXPECT_TRUE(shown("MainCanvas/Loading"));
    t.stepSeconds(1.5f);
    EXPECT_EQ(t->scenes().activeScene()->name(), "Gameplay");
}

TEST_F(FrontEndTest, GunShopSellsTheGunsOfTheDataFile) {
    openMenu();
    at("MainCanvas/GunSelection")->setActive(true);
    t.step();
    EXPECT_EQ(WeaponSelection::instance->primaryGuns.size(), 6u);
    EXPECT_EQ(WeaponSelection::instance->secondaryGuns.size(), 5u);
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/1"));
    EXPECT_EQ(at("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Name")->getComponent<Text>()->text, "Trench Gun");
    EXPECT_EQ(at("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Price/Label")->getComponent<Text>()->text, "Price: 1500");
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Buy"));
    EXPECT_TRUE(shown("MainCanvas/GunSelection/NotEnoughCash"));
    EXPECT_FALSE(tap("MainCanvas/GunSelection/Back")) << "the canvas behind the notice is frozen";
    ASSERT_TRUE(tap("MainCanvas/GunSelection/NotEnoughCash/Ok"));
    ASSERT_TRUE(tap("MainCanvas/GunSelection/S"));
    EXPECT_TRUE(shown("MainCanvas/GunSelection/SecondaryGuns/Guns/0"));
    EXPECT_EQ(PrefsManager::getGunType(), 2);
    EXPECT_EQ(PrefsManager::getTotalCash(), 500);
}

TEST_F(FrontEndTest, ReturningToTheMenuKeepsOneRatePromptAndShowsItFromTheMenu) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/RateUs"));
    EXPECT_TRUE(shown("RatePrompt/RateDialog"));
    t->scenes().loadSceneNow(MainMenuScene::kName);
    t.step();
    int prompts = 0;
    for (Scene* s : t->loadedScenes())
        for (GameObject* root : s->rootObjects()) prompts += root->name() == "RatePrompt" && !root->isDestroyed();
    EXPECT_EQ(prompts, 1);
}

TEST_F(FrontEndTest, QuitDialogShowsOneTileAndFreezesTheMenu) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Exit"));
    EXPECT_TRUE(shown("MainCanvas/QuitDialog"));
    int tiles = 0;
    for (GameObject* tile : at("MainCanvas/QuitDialog/Tiles")->children()) tiles += tile->activeSelf();
    EXPECT_EQ(tiles, 1);
    EXPECT_FALSE(tap("MainCanvas/MainMenu/Sheriff"));
    ASSERT_TRUE(tap("MainCanvas/QuitDialog/No"));
    EXPECT_TRUE(tap("MainCanvas/MainMenu/Sheriff"));
}

TEST_F(FrontEndTest, SettingsOpenFromTheMenuAndGoBack) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Settings"));
    EXPECT_TRUE(shown("MainCanvas/Settings"));
    ASSERT_TRUE(tap("MainCanvas/Settings/Quality/3"));
    EXPECT_EQ(t.prefs().getInt("Quailty", 0), 3);
    ASSERT_TRUE(tap("MainCanvas/Settings/Back"));
    EXPECT_TRUE(shown("MainCanvas/MainMenu"));
}

} // namespace
