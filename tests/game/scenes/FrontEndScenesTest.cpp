/*
 * Plays through the front end as a player would: a test loads a scene, taps controls by their path
 * in the object tree, steps the engine, and then reads panels, labels and saved preferences. Taps
 * go through the UI's event system, so a refused tap is itself a result that tests check.
 * Progress, cash and settings pass through the preferences, while panels and prompts are looked up
 * in the loaded scenes. The fixture registers the scenes and installs the configuration before a
 * test loads anything.
 */
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MoreGame.h"
#include "game/frontend/RemoteDataConnector.h"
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
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/WebSystem.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>

using namespace rm;

namespace {

// The real splash and main-menu scenes, with the UI toolkit taking taps,
// and a stand-in gameplay scene that takes a few frames to build.
class FrontEndTest : public ::testing::Test {
protected:
    // Scenes are only registered here, not loaded, so a test can still set preferences that
    // start-up will read.
    FrontEndTest() {
        t->scenes().registerScene(SplashScene::kIndex, SplashScene::kName, [](SceneBuild& b) { SplashScene::build(b); });
        t->scenes().registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                                  [](SceneBuild& b) { MainMenuScene::build(b, {}); });
        t->scenes().registerScene(2, "Gameplay", [](SceneBuild& b) {
            b.scene().createObject("GameplayRoot");
            // Five empty build steps spread the load over time, which leaves the loading panel
            // something to cover.
            for (int i = 0; i < 5; ++i) b.step([] {});
        });
        ui = std::make_unique<UiSystem>(t.engine());
        // What start-up reads: pages and promotion links.
        EXPECT_EQ(GameConfig::load(GameConfig::defaultPath(), config), "");
        GameConfig::install(t.engine(), config);
    }
    // The scenes go first, while the UI system their canvases work with still exists. Resetting
    // the UI before the scenes would turn that order round.
    ~FrontEndTest() override {
        t->scenes().unloadAll();
        ui.reset();
        t.prefs().save();
    }
    void openMenu() {
        t->scenes().loadSceneNow(MainMenuScene::kName);
        t.step();
    }
    // A wrong path is recorded as a test failure but does not stop the test, and null comes back.
    // Callers that use the result directly rely on the path being right.
    GameObject* at(const std::string& path) {
        GameObject* o = t->find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // The result tells whether the control took the tap: false for a disabled button or one behind
    // a dialog. The step afterwards lets the tap's effects happen before the caller looks.
    bool tap(const std::string& path) {
        bool ok = ui->events().tap(at(path));
        t.step();
        return ok;
    }
    // An object under a hidden parent counts as not shown, even if its own flag is on.
    // Transparency plays no part, so a panel that is still fading in is already shown.
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }

    // Declared before the UI system, which is built on this engine, so the engine is destroyed
    // after it.
    TestEngine t;
    std::unique_ptr<UiSystem> ui;
    GameConfig config;
};

TEST_F(FrontEndTest, SplashMovesOnToTheMainMenuOnceConsentIsSettled) {
    // Consent is stored before the splash loads; otherwise its question would wait for an answer
    // and two frames would not reach the menu.
    t.prefs().setInt("isConsentYes", 1);
    t->scenes().loadSceneNow(SplashScene::kName);
    t.stepFrames(2);
    EXPECT_EQ(t->scenes().activeScene()->name(), "Main");
    EXPECT_TRUE(shown("MainCanvas/MainMenu"));
    // The menu has replaced the splash by now, so a service made there is found only if it
    // survives the scene change.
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
    // The button is disabled, so the tap must be refused as well as the button looking locked.
    EXPECT_FALSE(tap("MainCanvas/SherifLevels/Levels/1"));

    ASSERT_TRUE(tap("MainCanvas/SherifLevels/Levels/0"));
    EXPECT_FALSE(shown("MainCanvas/SherifLevels"));
    EXPECT_TRUE(shown("MainCanvas/GunSelection"));
    // Levels are stored counting from 0, so the first button records 0 both as the sheriff's level
    // and as the general current level.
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
    // The shop is opened by switching its panel on, without choosing a level first. The step lets
    // its scripts start before the gun lists are read.
    at("MainCanvas/GunSelection")->setActive(true);
    t.step();
    EXPECT_EQ(WeaponSelection::instance->primaryGuns.size(), 6u);
    EXPECT_EQ(WeaponSelection::instance->secondaryGuns.size(), 5u);
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/1"));
    EXPECT_EQ(at("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Name")->getComponent<Text>()->text, "Trench Gun");
    EXPECT_EQ(at("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Price/Label")->getComponent<Text>()->text, "Price: 1500");
    // A new player has 500 and the gun costs 1500, so Buy has to bring up the notice instead of a
    // sale.
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Buy"));
    EXPECT_TRUE(shown("MainCanvas/GunSelection/NotEnoughCash"));
    EXPECT_FALSE(tap("MainCanvas/GunSelection/Back")) << "the canvas behind the notice is frozen";
    ASSERT_TRUE(tap("MainCanvas/GunSelection/NotEnoughCash/Ok"));
    ASSERT_TRUE(tap("MainCanvas/GunSelection/S"));
    EXPECT_TRUE(shown("MainCanvas/GunSelection/SecondaryGuns/Guns/0"));
    EXPECT_EQ(PrefsManager::getGunType(), 2);
    // Neither the refused purchase nor the change to secondary guns may touch the cash.
    EXPECT_EQ(PrefsManager::getTotalCash(), 500);
}

TEST_F(FrontEndTest, ReturningToTheMenuKeepsOneRatePromptAndShowsItFromTheMenu) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/RateUs"));
    EXPECT_TRUE(shown("RatePrompt/RateDialog"));
    // Loading the menu over itself is where a second prompt could appear, if the kept one and a
    // new one both stayed.
    t->scenes().loadSceneNow(MainMenuScene::kName);
    t.step();
    int prompts = 0;
    // The prompt is a root object and may belong to any loaded scene, so all of them are searched.
    // One already marked destroyed can still be listed and is not counted.
    for (Scene* s : t->loadedScenes())
        for (GameObject* root : s->rootObjects()) prompts += root->name() == "RatePrompt" && !root->isDestroyed();
    EXPECT_EQ(prompts, 1);
}

TEST_F(FrontEndTest, QuitDialogShowsOneTileAndFreezesTheMenu) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Exit"));
    EXPECT_TRUE(shown("MainCanvas/QuitDialog"));
    int tiles = 0;
    // Each tile's own flag is added as 0 or 1, so the sum is the number of tiles switched on.
    for (GameObject* tile : at("MainCanvas/QuitDialog/Tiles")->children()) tiles += tile->activeSelf();
    EXPECT_EQ(tiles, 1);
    // The same tap is tried with the dialog open and after No, which shows that the dialog, not
    // the button, was refusing it.
    EXPECT_FALSE(tap("MainCanvas/MainMenu/Sheriff"));
    ASSERT_TRUE(tap("MainCanvas/QuitDialog/No"));
    EXPECT_TRUE(tap("MainCanvas/MainMenu/Sheriff"));
}

TEST_F(FrontEndTest, SettingsOpenFromTheMenuAndGoBack) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Settings"));
    EXPECT_TRUE(shown("MainCanvas/Settings"));
    ASSERT_TRUE(tap("MainCanvas/Settings/Quality/3"));
    // The key is spelled this way in the saved preferences; a corrected spelling here would read
    // the default 0.
    EXPECT_EQ(t.prefs().getInt("Quailty", 0), 3);
    ASSERT_TRUE(tap("MainCanvas/Settings/Back"));
    EXPECT_TRUE(shown("MainCanvas/MainMenu"));
}

TEST_F(FrontEndTest, WithNoAddressConfiguredStartUpFetchesNothingAndLogsNothingAboveDebug) {
    // The rest of the test means something only without an address, so a configuration that names
    // one stops it here.
    ASSERT_EQ(config.remoteConfigUrl, "") << "the shipped configuration names no remote address";
    t.prefs().setInt("isConsentYes", 1);  // a later start: no question holds the splash
    // The web system is created before the splash loads, so that it is in place for whatever
    // start-up might ask of it.
    WebSystem web(t.engine());
    std::vector<std::string> loud;
    // The sink writes into a local list, so it is removed before the checks and before that list
    // goes out of scope.
    const int sink = Log::addSink([&](LogLevel level, std::string_view line) {
        if (level > LogLevel::Debug) loud.emplace_back(line);
    });
    t->scenes().loadSceneNow(SplashScene::kName);
    t.stepSeconds(3.5f);
    Log::removeSink(sink);
    EXPECT_EQ(t->scenes().activeScene()->name(), "Main");
    EXPECT_EQ(web.client().pending(), 0u) << "no request was made";
    // The message is evaluated only when the check fails, which is when the list has a first line
    // to print.
    EXPECT_TRUE(loud.empty()) << loud.front();
    auto* connector = t->findObjectOfType<RemoteDataConnector>();
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->currentStatus, "No remote configuration address.");
}

TEST_F(FrontEndTest, OneUpdatePromptWhateverTheMenuLoadsAndNoneOnceDismissed) {
    // A stored version this high makes the menu offer an update; it is set before the first load
    // because the menu decides as it opens.
    t.prefs().setString(MoreGame::Version, "9.9.9");
    auto prompts = [&] {
        int n = 0;
        for (Scene* s : t->loadedScenes())
            for (GameObject* root : s->rootObjects()) n += root->name() == "UpdatePrompt" && !root->isDestroyed();
        return n;
    };
    // Three loads in a row show that a prompt left from an earlier load is neither doubled nor
    // lost.
    for (int i = 0; i < 3; ++i) {
        openMenu();
        t.step();
        EXPECT_EQ(prompts(), 1) << "menu load " << i + 1;
    }
    EXPECT_TRUE(shown("UpdatePrompt/UpdateDialog"));
    ASSERT_TRUE(tap("UpdatePrompt/UpdateDialog/Cancel"));
    // The dismissal has to outlast the menu scene, since this load builds the menu afresh with the
    // high version still stored.
    openMenu();
    t.step();
    EXPECT_EQ(prompts(), 0) << "dismissed for this run";
}

TEST_F(FrontEndTest, ALockedLevelShowsItsPadlockAndNoStars) {
    // A stray record of stars for a level not yet reached (an older save).
    PrefsManager::initFirstRun();
    // Level 2 has three stars and a completed mark, but the levels before it were never won. The
    // lock must follow the progress made, not this record.
    PrefsManager::setLevelsStars(2, 3);
    PrefsManager::setLevelCompleteStatus(2, PrefsManager::completed);
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Sheriff"));
    EXPECT_TRUE(shown("MainCanvas/SherifLevels/Levels/2/Lock"));
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(shown("MainCanvas/SherifLevels/Levels/2/Stars/" + std::to_string(s))) << s;
    EXPECT_FALSE(shown("MainCanvas/SherifLevels/Levels/0/Stars/0")) << "an open level not won has none either";
    EXPECT_FALSE(shown("MainCanvas/SherifLevels/Levels/0/Lock"));
}

TEST_F(FrontEndTest, TheShopAsksWithYesAndNoSideBySide) {
    openMenu();
    // setTotalCash adds to the balance, so the difference is passed: 5000 - 500 = 4500 brings a
    // new player to 5000.
    PrefsManager::setTotalCash(5000 - PrefsManager::getTotalCash());
    at("MainCanvas/GunSelection")->setActive(true);
    t.step();
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/1"));
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Buy"));
    ASSERT_TRUE(shown("MainCanvas/GunSelection/BuyPrimary"));
    GameObject* yes = at("MainCanvas/GunSelection/BuyPrimary/Yes");
    GameObject* no = at("MainCanvas/GunSelection/BuyPrimary/No");
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(no->findChild("Label")->getComponent<Text>()->text, "No");
    const float yesX = yes->getComponent<RectTransform>()->anchoredPosition.x, noX = no->getComponent<RectTransform>()->anchoredPosition.x;
    // The positions must differ by more than 100 units, so merely being in the right order is not
    // enough.
    EXPECT_LT(yesX + 100.0f, noX) << "No stands clear to the right of Yes";
    ASSERT_TRUE(tap("MainCanvas/GunSelection/BuyPrimary/No"));
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000) << "No buys nothing";
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Buy"));
    ASSERT_TRUE(tap("MainCanvas/GunSelection/BuyPrimary/Yes"));
    // The Trench Gun costs 1500, and 5000 - 1500 leaves 3500.
    EXPECT_EQ(PrefsManager::getTotalCash(), 3500);
}

TEST_F(FrontEndTest, BindingsReadInPlainWordsAndARebindSaysWhatElseUsesTheKey) {
    InputSystem input;
    // Attached before the menu opens so that the settings panel finds the bindings, and detached
    // at the end because this local object is destroyed before the engine.
    input.attach(t.engine());
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Settings"));
    auto row = [&](const std::string& name) {
        return at("MainCanvas/Settings/Bindings/" + name + "/Label")->getComponent<Text>()->text;
    };
    EXPECT_EQ(row("Sprint"), "Run: Left Shift \u00b7 Left stick press");
    EXPECT_EQ(row("MoveForward"), "Move forward: W \u00b7 Up \u00b7 Left stick \u00b7 D-pad up");
    EXPECT_EQ(row("Pause"), "Pause: Escape \u00b7 Start");
    // Named for the strike, not for one blade: the carried one may be a hatchet or a shovel.
    EXPECT_EQ(row("Melee"), "Melee: V \u00b7 Left shoulder");

    // Forward onto Space, which Jump has too: bound, with a warning.
    ASSERT_TRUE(tap("MainCanvas/Settings/Bindings/MoveForward"));
    // The first tap only puts the row into waiting; the next key pressed becomes the binding.
    EXPECT_EQ(row("MoveForward"), "Move forward: press a key...");
    input.keyDown(Key::Space);
    t.step();
    input.keyUp(Key::Space);
    t.step();
    // Space replaces both keyboard keys, W and Up, while the stick and D-pad sources stay.
    EXPECT_EQ(row("MoveForward"), "Move forward: Space \u00b7 Left stick \u00b7 D-pad up");
    EXPECT_EQ(row("MoveBack"), "Move back: S \u00b7 Down \u00b7 Left stick \u00b7 D-pad down") << "the other side stays";
    EXPECT_EQ(at("MainCanvas/Settings/Bindings/Warning")->getComponent<Text>()->text, "Space is also Jump");
    // Forward and back are two sides of one axis, so the new key must be stored with +1 to mean
    // forward. Changing one side must leave the other's keys in place.
    const InputBinding* vertical = input.bindings().find("Vertical");
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->sources.front(), InputSource::key(Key::Space, 1.0f)) << "the game reads the new key";

    // Pause moves off Escape; the pad keeps Start.
    ASSERT_TRUE(tap("MainCanvas/Settings/Bindings/Pause"));
    input.keyDown(Key::P);
    t.step();
    input.keyUp(Key::P);
    t.step();
    EXPECT_EQ(row("Pause"), "Pause: P \u00b7 Start");
    // The earlier warning about Space must be cleared by a rebind that clashes with nothing.
    EXPECT_EQ(at("MainCanvas/Settings/Bindings/Warning")->getComponent<Text>()->text, "") << "P was free";
    ASSERT_TRUE(tap("MainCanvas/Settings/Bindings/Reset"));
    EXPECT_EQ(row("Pause"), "Pause: Escape \u00b7 Start");
    input.detach(t.engine());
}

TEST_F(FrontEndTest, EachGunShowsItsFiguresAsBarsBesideItsPrice) {
    openMenu();
    at("MainCanvas/GunSelection")->setActive(true);
    t.step();
    auto bar = [&](int gun, const char* stat) {
        GameObject* o = at(fmt::format("MainCanvas/GunSelection/PrimaryGuns/Guns/{}/Stats/{}/Bar", gun, stat));
        // A missing bar gives -1, which fails the range checks below instead of stopping the run
        // on a null object.
        return o ? o->getComponent<Image>()->fillAmount() : -1.0f;
    };
    for (int gun = 0; gun < 6; ++gun)
        for (const char* stat : {"Damage", "Rate", "Clip", "Range", "Accuracy"}) {
            const float v = bar(gun, stat);
            EXPECT_GT(v, 0.0f) << gun << " " << stat;
            EXPECT_LE(v, 1.0f) << gun << " " << stat;
        }
    // Lever Rifle: 45 a shot, 8 rounds, 250 m; Sharpshooter: 110, one round, 400 m; Coach Gun: 10 pellets of 16.
    EXPECT_LT(bar(0, "Damage"), bar(3, "Damage"));
    EXPECT_GT(bar(0, "Clip"), bar(3, "Clip"));
    EXPECT_LT(bar(0, "Range"), bar(3, "Range"));
    // Ten pellets of 16 make 160 a shot, above the Sharpshooter's 110, so this gun fills the bar.
    EXPECT_FLOAT_EQ(bar(5, "Damage"), 1.0f) << "the most a shot does in the shop";
    ASSERT_TRUE(tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/3"));
    EXPECT_TRUE(shown("MainCanvas/GunSelection/PrimaryGuns/Guns/3/Stats"));
    EXPECT_FALSE(shown("MainCanvas/GunSelection/PrimaryGuns/Guns/0/Stats")) << "only the shown gun's figures";
}

TEST_F(FrontEndTest, MenusOpenWithALittleMotion) {
    openMenu();
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Settings"));
    // tap() steps once, so the panel is caught at the start of its growth.
    EXPECT_LT(at("MainCanvas/Settings")->transform().localScale().x, 1.0f) << "the panel grows into place";
    t.stepSeconds(0.5f);
    EXPECT_NEAR(at("MainCanvas/Settings")->transform().localScale().x, 1.0f, 1e-3f);
    ASSERT_TRUE(tap("MainCanvas/Settings/Back"));
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Exit"));
    // The whole dialog fades through its group while only the box inside it grows, so the two are
    // checked on different objects.
    auto* group = at("MainCanvas/QuitDialog")->getComponent<CanvasGroup>();
    EXPECT_LT(group->alpha, 1.0f) << "the dialog fades in";
    EXPECT_LT(at("MainCanvas/QuitDialog/Box")->transform().localScale().x, 1.0f);
    t.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_NEAR(at("MainCanvas/QuitDialog/Box")->transform().localScale().x, 1.0f, 1e-3f);
    // Closed and opened again, it moves again.
    ASSERT_TRUE(tap("MainCanvas/QuitDialog/No"));
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Exit"));
    // The first opening ended at full size, so a smaller box here proves that the motion starts
    // over each time the dialog opens.
    EXPECT_LT(at("MainCanvas/QuitDialog/Box")->transform().localScale().x, 1.0f);
}

TEST_F(FrontEndTest, TheTownStandsBehindTheMainMenuOnly) {
    openMenu();
    t.step();
    // The same camera is followed through all three checks: the settings panel only switches it
    // off, and going back must switch it on again.
    auto* camera = at("Main Camera")->getComponent<Camera>();
    EXPECT_TRUE(camera->enabled()) << "the main menu shows the street";
    EXPECT_TRUE(at("Town")) << "the town is built in the menu scene";
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Settings"));
    t.step();
    EXPECT_FALSE(camera->enabled()) << "covered panels draw no world";
    ASSERT_TRUE(tap("MainCanvas/Settings/Back"));
    t.step();
    EXPECT_TRUE(camera->enabled());
}

} // namespace
