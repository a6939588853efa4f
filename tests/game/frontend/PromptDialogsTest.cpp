/*
 * Builds the rating, update, more-games and quit-tile dialogs in code and works them by tapping
 * objects found by path, so object names and nesting are part of what is checked. Stored
 * preferences such as the rated mark and the version set the state a dialog starts from. Links go
 * to a launcher hook that records them in opened and starts no browser. Each tap is followed by
 * one frame, so its effects are in place before the next expectation.
 */
#include "game/frontend/MoreGame.h"
#include "game/frontend/PromptDialogs.h"
#include "game/frontend/QuitGame_Manager.h"
#include "game/frontend/RateUS_Popup.h"
#include "game/frontend/RemoteDataConnector.h"
#include "game/frontend/UpDateGame.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"

#include <gtest/gtest.h>

using namespace rm;

namespace {

// The built dialogs, driven by taps as a player would.
class PromptDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.storeAppDetailsPrefix = "https://store.invalid/details?id=";
        GameConfig::install(te.engine(), config);
        // The link is the second argument, after the program name; at() throws if it is absent.
        // Returning true reports the launch as done.
        LinkOpener::of(te.engine()).launcher.install([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.at(1));
            return true;
        });
        ui = std::make_unique<UiSystem>(te.engine());
    }
    void TearDown() override {
    }
    bool tap(const std::string& path) {
        GameObject* o = te->find(path);
        EXPECT_NE(o, nullptr) << path;
        // The failed expectation above doesn't stop the test, so a null object must be kept from
        // the event system. The result is false both for a missing object and for one that can't
        // be tapped, such as a hidden one.
        const bool ok = o && ui->events().tap(o);
        te.step();
        return ok;
    }

    TestEngine te;
    // Declared after the engine it was built on, so it is destroyed first.
    std::unique_ptr<UiSystem> ui;
    GameConfig config;
    std::vector<std::string> opened;
};

TEST_F(PromptDialogsTest, RateDialogStarsAndButtons) {
    RateUS_Popup* prompt = nullptr;
    te.loadScene("Main", [&](SceneBuild& b) { prompt = PromptDialogs::buildRatePrompt(b.scene()); });
    te.step();
    ASSERT_EQ(RateUS_Popup::instance, prompt);
    GameObject* dialog = te->find("RatePrompt/RateDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(tap("RatePrompt/RateDialog/Star4"));  // hidden: nothing to tap

    // Three checks bring the dialog up. After No the player still counts as unrated, and three
    // more checks show it again.
    for (int i = 0; i < 3; ++i) prompt->CheckRateUS();
    ASSERT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(tap("RatePrompt/RateDialog/No"));
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(te.prefs().getInt(RateUS_Popup::isRated, 0), 0);

    for (int i = 0; i < 3; ++i) prompt->CheckRateUS();
    EXPECT_TRUE(tap("RatePrompt/RateDialog/Star4"));
    EXPECT_FALSE(dialog->activeSelf());
    // Four stars mark the game as rated without opening a link; only the five-star tap further
    // down leads to the store.
    EXPECT_EQ(te.prefs().getInt(RateUS_Popup::isRated, 0), 1);
    EXPECT_TRUE(opened.empty());

    // Removes the mark left by the four-star answer, so the next three checks meet an unrated
    // player again.
    te.prefs().deleteKey(RateUS_Popup::isRated);
    for (int i = 0; i < 3; ++i) prompt->CheckRateUS();
    EXPECT_TRUE(tap("RatePrompt/RateDialog/Star5"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.invalid/details?id=com.redmesa.western"}));
}

TEST_F(PromptDialogsTest, UpdateDialogCancelAndRestricted) {
    te.prefs().setString("Version", "0.9.0");
    te.loadScene("Main", [&](SceneBuild& b) {
        PromptDialogs::buildUpdatePrompt(b.scene());
        PromptDialogs::buildMoreGames(b.scene(), config);
    });
    te.step();
    ASSERT_NE(te->find("UpdatePrompt/UpdateDialog"), nullptr);
    EXPECT_TRUE(te->find("UpdatePrompt/UpdateDialog")->activeSelf());
    EXPECT_TRUE(tap("UpdatePrompt/UpdateDialog/Update"));
    // Update opens one link and leaves the dialog up, which is why Cancel can still be tapped
    // afterwards.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(tap("UpdatePrompt/UpdateDialog/Cancel"));
    // Cancel removes the whole prompt object, not just the dialog inside it, while the more-games
    // object in the same scene stays.
    EXPECT_EQ(te->find("UpdatePrompt"), nullptr);
    ASSERT_NE(te->find("MoreGames"), nullptr);
    EXPECT_NE(te->find("MoreGames")->getComponent<RemoteDataConnector>(), nullptr);
    EXPECT_EQ(MoreGame::instance, te->find("MoreGames")->getComponent<MoreGame>());

    // A separate engine with its own store and UI, so the cancelled prompt in the fixture's scene
    // has no part in this. The argument true builds the dialog without a Cancel button.
    TestEngine other;
    UiSystem otherUi(other.engine());
    other.prefs().setString("Version", "0.9.0");
    other.loadScene("Main", [&](SceneBuild& b) { PromptDialogs::buildUpdatePrompt(b.scene(), true); });
    other.step();
    EXPECT_NE(other->find("UpdatePrompt/UpdateDialog/Update"), nullptr);
    EXPECT_EQ(other->find("UpdatePrompt/UpdateDialog/Cancel"), nullptr);  // it cannot be dismissed
}

TEST_F(PromptDialogsTest, QuitTileOpensItsLink) {
    GameObject* quitDialog = nullptr;
    te.loadScene("Main", [&](SceneBuild& b) {
        GameObject* canvas = b.scene().createObject("Menu");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>();
        quitDialog = b.scene().createObject("QuitDialog", canvas);
        quitDialog->addComponent<RectTransform>()->stretchToParent();
        quitDialog->setActive(false);
        PromptDialogs::addQuitTiles(*quitDialog, {"https://a.invalid/", "https://b.invalid/", "https://c.invalid/"});
    });
    te.step();
    // Which tile appears is left open, so each of the six openings first finds the visible one and
    // then expects the link that belongs to it.
    for (int opening = 0; opening < 6; ++opening) {
        quitDialog->setActive(true);
        te.step();
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (te->find("Menu/QuitDialog/Tiles/Tile" + std::to_string(i))->activeSelf()) shown = i;
        ASSERT_GE(shown, 0);
        // Links from earlier openings would otherwise pile up and break the comparison with a
        // single entry.
        opened.clear();
        EXPECT_TRUE(tap("Menu/QuitDialog/Tiles/Tile" + std::to_string(shown)));
        // The tile number picks the letter in the host: 1 gives 'b', the second link. The cast is
        // needed because 'a' + 1 is an int, which can't be added to a string.
        EXPECT_EQ(opened, (std::vector<std::string>{std::string("https://") + char('a' + shown) + ".invalid/"}));
        quitDialog->setActive(false);
    }
}

} // namespace
