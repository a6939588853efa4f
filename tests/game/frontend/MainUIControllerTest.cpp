/*
 * Exercises the main menu controller in a small hand-wired scene: switching panels, choosing a
 * campaign, showing the cash, answering dialogs and finding the live instance. Every start resets
 * the handles, loads a new scene and runs one frame, in which the controller sets up its panels
 * and the stored player record. The preference store belongs to the engine and not to the scene,
 * so progress carries over from one start to the next. Button handlers are called directly rather
 * than through taps.
 */
#include "game/frontend/LevelSelectionSherif.h"
#include "game/frontend/MainUIController.h"
#include "game/progress/PrefsManager.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace rm;

namespace {

// The main menu with its panels as plain objects, the way the scene wires them.
struct MenuScene {
    GameObject *menu = nullptr, *sherif = nullptr, *gangster = nullptr, *guns = nullptr, *freeCash = nullptr,
               *quit = nullptr, *noVideo = nullptr;
    MainUIController* ui = nullptr;
    Text* cash = nullptr;
    CanvasGroup* group = nullptr;
    bool quitAsked = false;

    void build(SceneBuild& b) {
        GameObject* root = b.scene().createObject("Canvas");
        group = root->addComponent<CanvasGroup>();
        auto child = [&](const char* name) { return b.scene().createObject(name, root); };
        menu = child("MainMenu");
        sherif = child("SherifLevels");
        gangster = child("GangsterLevels");
        guns = child("GunSelection");
        freeCash = child("FreeCash");
        quit = child("Quit");
        noVideo = child("NoVideo");
        // The three dialogs are hidden by the builder. The level and gun panels stay active here,
        // so finding them hidden after the first frame shows that the controller did it.
        freeCash->setActive(false);
        quit->setActive(false);
        noVideo->setActive(false);
        cash = child("Cash")->addComponent<Text>();
        ui = root->addComponent<MainUIController>();
        ui->mainMenu = menu;
        ui->levelsSelectionSherif = sherif;
        ui->levelsSelectionGanster = gangster;
        ui->gunSelection = guns;
        ui->FreeCashDialoge = freeCash;
        ui->quitDialog = quit;
        ui->videoNotAvailble = noVideo;
        ui->mainCanvas = group;
        ui->totalCash = cash;
        // Turns leaving the program into a flag. The lambda holds this, so the struct must stay in
        // place for as long as the controller may call it.
        ui->quitApplication = [this] { quitAsked = true; };
    }
};

class MainMenuTest : public ::testing::Test {
protected:
    ~MainMenuTest() override { t.prefs().save(); }
    void start(const std::string& name) {
        // Clears the old pointers and quitAsked; the member keeps its address, which the quit hook
        // relies on.
        scene = MenuScene();
        // The index is raised before use, so the first start passes 11 and the second 12.
        t.loadScene(name, [this](SceneBuild& b) { scene.build(b); }, ++index);
        t.step();
    }
    TestEngine t;
    MenuScene scene;
    int index = 10;
};

TEST_F(MainMenuTest, FirstStartWritesTheNewPlayerRecordAndASecondStartNothing) {
    start("first");
    PrefStore& p = t.prefs();
    EXPECT_EQ(PrefsManager::getTotalCash(), 500);
    EXPECT_EQ(PrefsManager::getGunStatus(0), "Unlocked");
    EXPECT_EQ(PrefsManager::getSecondaryStatus(0), "Unlocked");
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(0), "Unlocked");
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 0);
    EXPECT_EQ(PrefsManager::getSelectedGun(), 0);
    EXPECT_EQ(PrefsManager::getSelectedSecondary(), 0);
    EXPECT_EQ(p.getString("FirstTimePlayer"), "No");
    EXPECT_EQ(scene.cash->text, "500");
    EXPECT_FALSE(p.dirty()) << "the record reached the disk";

    // A player who spent some cash and picked another gun, then restarted.
    PrefsManager::setTotalCash(-200);
    PrefsManager::setSelectedGun(3);
    t.restartPrefs();
    // Counted after the restart and before the second start, so a key added by the menu would
    // change the size.
    size_t keys = p.size();
    start("second");
    EXPECT_EQ(p.size(), keys);
    // setTotalCash adds its argument to the balance: 500 and -200 give 300. Writing the new-player
    // record again would show up here or as gun 0 below.
    EXPECT_EQ(PrefsManager::getTotalCash(), 300);
    EXPECT_EQ(PrefsManager::getSelectedGun(), 3);
    // The key count would miss a value written over an existing key; a store that isn't dirty has
    // no such write waiting.
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(scene.cash->text, "300");
}

TEST_F(MainMenuTest, PanelsFollowTheCampaignChoiceAndTheSelectorKeepsTheLastOne) {
    start("menu");
    EXPECT_TRUE(scene.menu->activeSelf());
    EXPECT_FALSE(scene.guns->activeSelf());
    EXPECT_FALSE(scene.sherif->activeSelf());
    EXPECT_FALSE(scene.gangster->activeSelf());

    scene.ui->OnClickPlayGangster();
    EXPECT_EQ(LevelSelectionSherif::sORg, 1);
    EXPECT_TRUE(scene.gangster->activeSelf());
    EXPECT_FALSE(scene.menu->activeSelf());
    scene.ui->OnClickBack();
    EXPECT_TRUE(scene.menu->activeSelf());
    EXPECT_FALSE(scene.gangster->activeSelf());
    // The selector held 1 after the first choice, so the 0 read next is a real change and not a
    // starting value.
    scene.ui->OnClickPlaySherif();
    EXPECT_EQ(LevelSelectionSherif::sORg, 0);
    EXPECT_EQ(CampaignChoice::sORg, 0) << "the gameplay scene reads the same selector";
    EXPECT_TRUE(scene.sherif->activeSelf());
    EXPECT_FALSE(scene.gangster->activeSelf());
}

TEST_F(MainMenuTest, FreeCashWithoutAnAdManagerPaysNothingAndCloses) {
    start("menu");
    scene.ui->FreeCash();
    EXPECT_TRUE(scene.freeCash->activeSelf());
    PrefsManager::setTotalCash(10);  // the label is stale until refreshed
    scene.ui->FreeCashYes();
    EXPECT_FALSE(scene.freeCash->activeSelf());
    // The 500 of the first start and the 10 added above. A payout would make it more, while the
    // label still has to catch up from 500.
    EXPECT_EQ(PrefsManager::getTotalCash(), 510);
    EXPECT_EQ(scene.cash->text, "510");
    EXPECT_FALSE(scene.noVideo->activeSelf()) << "the notice comes only through VideoNotAvailable";
    // The dialog was closed by the answer, so it is opened again to see that VideoNotAvailable
    // closes it and raises the notice in its place.
    scene.ui->FreeCash();
    scene.ui->VideoNotAvailable();
    EXPECT_FALSE(scene.freeCash->activeSelf());
    EXPECT_TRUE(scene.noVideo->activeSelf());
    scene.ui->Ok();
    EXPECT_FALSE(scene.noVideo->activeSelf());
}

TEST_F(MainMenuTest, ExitDialogFreezesTheCanvasUntilAnswered) {
    start("menu");
    scene.ui->OnClickExit();
    EXPECT_TRUE(scene.quit->activeSelf());
    // The dialog hangs under the same canvas as this group. The direct handler calls below still
    // go through, since no tap has to pass the frozen group.
    EXPECT_FALSE(scene.group->interactable);
    scene.ui->OnClickNo();
    EXPECT_FALSE(scene.quit->activeSelf());
    EXPECT_TRUE(scene.group->interactable);
    EXPECT_FALSE(scene.quitAsked);
    // No has closed the dialog without asking to quit, so Yes is tried on a fresh opening.
    scene.ui->OnClickExit();
    scene.ui->OnClickYes();
    EXPECT_TRUE(scene.quitAsked);
}

TEST_F(MainMenuTest, InstanceFindsTheLiveControllerAndForgetsItWithItsScene) {
    EXPECT_EQ(MainUIController::Instance(), nullptr);
    start("menu");
    EXPECT_EQ(MainUIController::Instance(), scene.ui);
    // 50 lies well clear of the numbers start() hands out from 11 upwards. The scene has no
    // controller, so the lookup has nothing to fall back on.
    t->scenes().registerScene(50, "empty", [](SceneBuild& b) { b.scene().createObject("Nothing"); });
    t->scenes().loadSceneNow("empty");
    t.step();
    EXPECT_EQ(MainUIController::Instance(), nullptr) << "no dangling handle after the scene went";
}

} // namespace
