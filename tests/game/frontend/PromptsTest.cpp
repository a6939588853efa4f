/*
 * Presses the buttons of the menu prompts in a test engine and checks what reaches the outside.
 * The shared fixture installs a configuration and a launcher that records each command instead of
 * running it. Tests then build a small scene, call a prompt's methods and read three results:
 * whether the panel is active, what the preference store holds, and what was recorded in opened
 * and events. The ad manager hooks stay unset until a test installs them, so both situations can
 * be checked. Hooks go in before a scene is loaded, since components may use them from their first
 * frame.
 */
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/PromptServices.h"
#include "game/frontend/QuitGame_Manager.h"
#include "game/frontend/RateUS_Popup.h"
#include "game/frontend/UpDateGame.h"
#include "game/frontend/_MoreGames.h"
#include "game/frontend/facebook.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace rm;

namespace {

// Must stay equal to the prefix given in SetUp followed by the app id. The fixture sets no id, so
// the part after "id=" has to match what GameConfig holds by default.
const char* kStorePage = "https://store.invalid/details?id=com.redmesa.western";

// The prompts' world: a fixed configuration, a recording launcher instead
// of xdg-open, and an ad manager that tests switch on when they need one.
class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.storeAppDetailsPrefix = "https://store.invalid/details?id=";
        GameConfig::install(te.engine(), config);
        // Returning true tells the caller that the launch worked, so the prompts take their
        // success path although no program starts.
        LinkOpener::of(te.engine()).launcher.install([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
    }
    // Installs both hooks together, so a test that expects an event also gets the answer that an
    // ad manager exists. Tests that skip this call cover the path without one.
    void installAdManager() {
        PromptServices& prompts = PromptServices::of(te.engine());
        prompts.adManagerExists.install([] { return true; });
        prompts.logEvent.install([this](const std::string& e) { events.push_back(e); });
    }
    // One root object with a component and a hidden panel under it.
    template <class T> static T* rootWithPanel(Scene& scene, const std::string& name, GameObject*& panel) {
        // The root stays active so its component runs, while the panel starts hidden: a panel
        // found active later was opened by the prompt. The component does not know the panel yet,
        // so the caller has to assign it inside the same scene build, before the first frame.
        GameObject* root = scene.createObject(name);
        panel = scene.createObject(name + "Panel", root);
        panel->setActive(false);
        return root->addComponent<T>();
    }

    TestEngine te;
    GameConfig config;
    // One entry per launch: element 0 is the program and element 1 the address, which is why tests
    // compare opened[0][1].
    std::vector<std::vector<std::string>> opened;
    std::vector<std::string> events;
};

class RateTest : public PromptTest {
protected:
    void SetUp() override {
        // The base set-up runs first so the configuration and the recording launcher are in place
        // before the scene creates the prompt.
        PromptTest::SetUp();
        te.loadScene("Main", [this](SceneBuild& b) {
            prompt = rootWithPanel<RateUS_Popup>(b.scene(), "RatePrompt", panel);
            prompt->popUp = panel;
        });
    }
    // Completes `n` levels; returns after which completions the dialog came up
    // (the player says "no" each time).
    std::vector<int> complete(int n) {
        std::vector<int> shown;
        for (int i = 1; i <= n; ++i) {
            // Pressing "no" after each appearance closes the panel again. Without that it would
            // stay active and later completions would be counted too: complete(9) would give 3, 4,
            // 5 and so on instead of 3, 6, 9.
            RateUS_Popup::instance->CheckRateUS();
            if (panel->activeSelf()) {
                shown.push_back(i);
                RateUS_Popup::instance->btnNoClick();
            }
        }
        return shown;
    }

    RateUS_Popup* prompt = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(RateTest, ComesUpEveryThirdCompletionUntilRated) {
    EXPECT_EQ(RateUS_Popup::instance, prompt);
    EXPECT_EQ(complete(9), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(te.prefs().getInt(RateUS_Popup::isRated, 0), 0);  // "no" does not mark it rated
    EXPECT_TRUE(opened.empty());
}

TEST_F(RateTest, NeverOnceRatedAcrossScenesAndRuns) {
    // Two completions leave the count one short of the dialog, so the very next one would bring it
    // up if rating did not stop it. The twelve that follow pass four multiples of three.
    complete(2);
    prompt->btnRateClick();
    EXPECT_EQ(te.prefs().getInt(RateUS_Popup::isRated, 0), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", kStorePage}));
    EXPECT_TRUE(complete(12).empty());

    // A later scene with a prompt of its own: the first one stays, the copy goes.
    GameObject* copyPanel = nullptr;
    // Assigned but not read again, because the object it points to may be destroyed during the
    // next frame.
    RateUS_Popup* copy = nullptr;
    te.loadScene("Gameplay", [&](SceneBuild& b) { copy = rootWithPanel<RateUS_Popup>(b.scene(), "RatePrompt", copyPanel); }, 2);
    // The extra copy is counted after a full frame, which gives its removal time to take effect.
    te.step();
    EXPECT_EQ(RateUS_Popup::instance, prompt);
    EXPECT_EQ(te->findObjectsOfType<RateUS_Popup>(true).size(), 1u);
    (void)copy;
    EXPECT_TRUE(complete(6).empty());

    // The next run reads the mark from disk.
    te.restartPrefs();
    // Stands in for a fresh start, as the same prompt object lives on here. Six completions from
    // zero reach the third and the sixth, so it is the stored mark alone that keeps the dialog
    // away.
    prompt->rateUScount = 0;
    EXPECT_TRUE(complete(6).empty());
}

TEST_F(RateTest, StarsBelowTheBarMarkRatedWithoutTheStorePage) {
    installAdManager();
    struct Case {
        int stars;
        bool opensStore;
    };
    // The bar lies between 4 and 5 stars. The three cases take the lowest rating, the last one
    // below the bar and the first one that opens the store.
    for (const Case& c : {Case{1, false}, Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        // Each round starts from a clean state. A mark left by the round before would satisfy the
        // check below even if RateUs stored nothing, and the panel is shown by hand so that
        // finding it hidden proves RateUs closed it.
        te.prefs().deleteKey(RateUS_Popup::isRated);
        opened.clear();
        events.clear();
        panel->setActive(true);
        prompt->RateUs(c.stars);
        EXPECT_EQ(te.prefs().getInt(RateUS_Popup::isRated, 0), 1);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(opened.size(), c.opensStore ? 1u : 0u);
        // Comparing the whole list also proves that a single event was sent: 4 stars give exactly
        // "4_Rates".
        EXPECT_EQ(events, (std::vector<std::string>{std::to_string(c.stars) + "_Rates"}));
    }
}

TEST_F(RateTest, RatingWithoutAnAdManagerLogsNoEvent) {
    prompt->RateUs(4);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(te.prefs().getInt(RateUS_Popup::isRated, 0), 1);
    EXPECT_TRUE(opened.empty());
}

// The parameters are the test's name, the stored version and whether an update is offered. An
// empty optional means the key is not written at all, which differs from storing a blank text.
class UpdateTest : public PromptTest, public ::testing::WithParamInterface<std::tuple<const char*, std::optional<std::string>, bool>> {};

TEST_P(UpdateTest, OfferedOnlyForAnotherPublishedVersion) {
    const auto& [name, stored, offered] = GetParam();
    // Written before the scene loads, so the prompt finds the value whenever it first looks.
    if (stored) te.prefs().setString("Version", *stored);
    GameObject* panel = nullptr;
    UpDateGame* update = nullptr;
    te.loadScene("Main", [&](SceneBuild& b) {
        update = rootWithPanel<UpDateGame>(b.scene(), "Update", panel);
        update->upgradePopUp = panel;
    });
    te.step();
    EXPECT_EQ(update->isUpdateRequire(), offered);
    EXPECT_EQ(panel->activeSelf(), offered);
}

// The running version is 0.1.0, as the "Same" case shows. The comparison is for difference and not
// for order: 0.0.9 is offered just like 0.2.0.
INSTANTIATE_TEST_SUITE_P(Versions, UpdateTest,
                         ::testing::Values(std::make_tuple("Newer", std::optional<std::string>("0.2.0"), true),
                                           std::make_tuple("Older", std::optional<std::string>("0.0.9"), true),
                                           std::make_tuple("Same", std::optional<std::string>("0.1.0"), false),
                                           std::make_tuple("Empty", std::optional<std::string>(""), false),
                                           std::make_tuple("Absent", std::optional<std::string>(), false)),
                         [](const auto& info) { return std::string(std::get<0>(info.param)); });

TEST_F(PromptTest, UpdatePromptDismissedUnlessRestricted) {
    te.prefs().setString("Version", "9.9.9");
    GameObject* panel = nullptr;
    UpDateGame* update = nullptr;
    te.loadScene("Main", [&](SceneBuild& b) {
        update = rootWithPanel<UpDateGame>(b.scene(), "Update", panel);
        update->upgradePopUp = panel;
        update->restrictUpdate = true;
    });
    te.step();
    // While restrictUpdate is set, cancelling must leave the panel up. The frame after the press
    // would reveal a close that was merely delayed.
    update->btnCancel();
    te.step();
    EXPECT_TRUE(panel->activeSelf());
    update->btnUpdate();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0][1], kStorePage);

    // It outlives a scene change, then goes when dismissed.
    te.loadScene("Gameplay", [](SceneBuild&) {}, 2);
    te.step();
    // Comparing pointers shows that the same object survived the scene change, not that a new one
    // took its place.
    ASSERT_EQ(te->findObjectOfType<UpDateGame>(true), update);
    update->restrictUpdate = false;
    // The panel hides at once, but the object itself is looked for after another frame, when its
    // destruction has been carried out.
    update->btnCancel();
    EXPECT_FALSE(panel->activeSelf());
    te.step();
    EXPECT_EQ(te->findObjectOfType<UpDateGame>(true), nullptr);
}

TEST_F(PromptTest, QuitDialogShowsExactlyOneTileEachTime) {
    GameObject* dialog = nullptr;
    QuitGame_Manager* quit = nullptr;
    std::vector<GameObject*> tiles;
    te.loadScene("Main", [&](SceneBuild& b) {
        dialog = b.scene().createObject("QuitDialog");
        // Hidden before the component is added, so that the tile list is complete when the dialog
        // opens for the first time.
        dialog->setActive(false);
        quit = dialog->addComponent<QuitGame_Manager>();
        for (int i = 0; i < 3; ++i) {
            tiles.push_back(b.scene().createObject("Tile" + std::to_string(i), dialog));
            quit->Games.emplace_back(tiles.back());
        }
    });
    std::set<int> seen;
    for (int opening = 0; opening < 40; ++opening) {
        // Every activation is one opening and makes a new pick, so the dialog is switched off at
        // the end of the round. With even, independent picks, forty openings would miss a given
        // tile about once in eleven million runs.
        dialog->setActive(true);
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (tiles[size_t(i)]->activeSelf()) {
                ++shown;
                seen.insert(i);
            }
        EXPECT_EQ(shown, 1);
        dialog->setActive(false);
    }
    EXPECT_EQ(seen.size(), 3u);  // every tile comes up (fixed seed)

    // A file address must not reach the launcher, while an https one does. The count of one
    // afterwards confirms that the refused link left nothing behind.
    quit->OpenLink("file:///etc/passwd");
    EXPECT_TRUE(opened.empty());
    quit->OpenLink("https://promo.invalid/app?id=1");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0][1], "https://promo.invalid/app?id=1");
}

TEST_F(PromptTest, YesButtonsCloseOnlyWithAnAdManager) {
    GameObject* privacyDialog = te->createObject("PrivacyDialog");
    GameObject* moreDialog = te->createObject("MoreGamesDialog");
    GameObject* pageDialog = te->createObject("PageDialog");
    auto* privacy = privacyDialog->addComponent<PrivacyPolicy>();
    auto* more = moreDialog->addComponent<_MoreGames>();
    auto* page = pageDialog->addComponent<facebook>();

    // With no ad manager the yes buttons leave their dialogs open, and so does FacebookClick.
    privacy->btnYes();
    more->btnYes();
    page->btnYes();
    page->FacebookClick();
    EXPECT_TRUE(privacyDialog->activeSelf());
    EXPECT_TRUE(moreDialog->activeSelf());
    EXPECT_TRUE(pageDialog->activeSelf());

    installAdManager();
    privacy->btnYes();
    more->btnYes();
    page->btnYes();
    EXPECT_FALSE(privacyDialog->activeSelf());
    EXPECT_FALSE(moreDialog->activeSelf());
    EXPECT_TRUE(pageDialog->activeSelf());  // its yes does nothing either way

    // Two dialogs were closed above, so they are shown again; otherwise the checks on the no
    // buttons would pass without a press.
    for (GameObject* d : {privacyDialog, moreDialog, pageDialog}) d->setActive(true);
    // The ad manager goes away.
    PromptServices::of(te.engine()).adManagerExists.clear();
    PromptServices::of(te.engine()).logEvent.clear();
    privacy->btnNo();
    more->btnNo();
    page->btnNo();
    EXPECT_FALSE(privacyDialog->activeSelf());
    EXPECT_FALSE(moreDialog->activeSelf());
    EXPECT_FALSE(pageDialog->activeSelf());

    // Both names must be reported as absent: one is built from path parts, the other is a
    // well-formed package name that is not installed.
    EXPECT_FALSE(page->checkPackageAppIsPresent("../../bin/sh"));
    EXPECT_FALSE(page->checkPackageAppIsPresent("com.example.surely-not-installed-here"));
}

} // namespace
