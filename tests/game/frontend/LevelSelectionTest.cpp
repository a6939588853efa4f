/*
 * Checks how a campaign's level list turns stored progress into what the player sees and what a
 * press records. Preferences that matter to a test are written before the scene is opened, and one
 * frame is run before the buttons, locks, names, stars and times are read. Both campaigns use the
 * same builder; the 0 or 1 passed in selects the list's campaign and the base of its level
 * numbers. The pointers kept by the builder refer to scene objects, so they are good only while
 * that scene is loaded.
 */
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LevelSelectionSherif.h"
#include "game/progress/PrefsManager.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rm;

namespace {

// A campaign list of six level buttons named "0".."5", each with a name
// label, a lock, three stars and a best-time label.
struct LevelList {
    LevelSelectionSherif* list = nullptr;
    std::vector<LevelSelection*> buttons;

    void build(SceneBuild& b, int campaign) {
        GameObject* panel = b.scene().createObject("Levels");
        list = panel->addComponent<LevelSelectionSherif>();
        list->SorG = campaign;
        list->totalCash = b.scene().createObject("Cash", panel)->addComponent<Text>();
        for (int n = 0; n < 6; ++n) {
            GameObject* o = b.scene().createObject(std::to_string(n), panel);
            auto* button = o->addComponent<Button>();
            auto* sel = o->addComponent<LevelSelection>();
            // Button 3 of campaign 1 carries kGangsterBase + 3, while its object name and its
            // place in the list stay 3.
            sel->levelNo = (campaign ? LevelSelection::kGangsterBase : 0) + n;
            sel->campaign = list;
            GameObject* lock = b.scene().createObject("Lock", o);
            sel->levelLock = lock;
            GameObject* stars = b.scene().createObject("Stars", o);
            sel->starPanel = stars;
            for (int s = 0; s < 3; ++s) sel->star.push_back(b.scene().createObject(std::to_string(s), stars));
            sel->levelTimeText = b.scene().createObject("Time", o)->addComponent<Text>();
            list->levels.push_back(button);
            // Level 0 has no entry in levelName or lockIcon, so both lists hold five items and
            // level n sits at index n - 1: the name of level 3 is levelName[2].
            if (n > 0) {
                list->levelName.push_back(b.scene().createObject("Name", o)->addComponent<Text>());
                list->lockIcon.push_back(lock);
            }
            buttons.push_back(sel);
        }
    }
};

class LevelListTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the engine and its store still
    // exist for this save.
    ~LevelListTest() override { t.prefs().save(); }
    void open(int campaign = 0) {
        t.loadScene("levels", [this, campaign](SceneBuild& b) { lv.build(b, campaign); });
        t.step();
    }
    bool interactable(int n) const { return lv.list->levels[size_t(n)]->interactable; }
    // Needs n from 1 to 5: with n = 0 the index -1 would become a huge size_t.
    bool locked(int n) const { return lv.list->lockIcon[size_t(n - 1)]->activeSelf(); }
    bool nameShown(int n) const { return lv.list->levelName[size_t(n - 1)]->gameObject().activeSelf(); }
    int starsShown(int n) const {
        int c = 0;
        for (auto& s : lv.buttons[size_t(n)]->star) c += s->activeSelf();
        return c;
    }

    TestEngine t;
    LevelList lv;
};

TEST_F(LevelListTest, FreshStoreCreatesTheCampaignsCountAndOpensOnlyLevelZero) {
    PrefsManager::initFirstRun();
    open(0);
    EXPECT_TRUE(t.prefs().hasKey("UnlockedSherifLevels"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(t.prefs().getInt("UnlockedSherifLevels", -1), 0);
    EXPECT_FALSE(t.prefs().hasKey("UnlockedGangsterLevels"));
    EXPECT_TRUE(interactable(0));
    for (int n = 1; n < 6; ++n) {
        EXPECT_FALSE(interactable(n)) << n;
        EXPECT_TRUE(locked(n)) << n;
        EXPECT_FALSE(nameShown(n)) << n;
    }
    EXPECT_EQ(lv.list->totalCash->text, "500");
}

TEST_F(LevelListTest, OpenCountThreeOpensLevelsUpToThreeInEitherCampaign) {
    for (int campaign : {0, 1}) {
        SCOPED_TRACE(campaign);
        // The count works as the highest open index, not as a number of levels: 3 opens levels 1,
        // 2 and 3 beside level 0, and leaves 4 and 5 locked.
        t.prefs().setInt(LevelSelectionSherif::openCountKey(campaign), 3);
        open(campaign);
        for (int n = 1; n < 6; ++n) {
            bool open = n <= 3;
            EXPECT_EQ(interactable(n), open) << n;
            EXPECT_EQ(locked(n), !open) << n;
            EXPECT_EQ(nameShown(n), open) << n;
        }
        // Drops the first scene's pointers. Without this the second build would append to buttons,
        // and buttons[0] would still be an object of the old scene.
        lv = LevelList();
    }
}

TEST_F(LevelListTest, OpenLevelNeverCompletedShowsNoTimeAndNoStars) {
    t.prefs().setInt("UnlockedSherifLevels", 3);
    open(0);
    // Both levels are within the open count of 3, so the placeholder comes from the missing
    // completion record and not from a lock.
    for (int n : {0, 2}) {
        EXPECT_EQ(lv.buttons[size_t(n)]->levelTimeText->text, "--:--") << n;
        EXPECT_EQ(starsShown(n), 0) << n;
    }
}

TEST_F(LevelListTest, CompletedLevelShowsItsBestTimeAndStars) {
    t.prefs().setInt("UnlockedSherifLevels", 2);
    PrefsManager::setLevelCompleteStatus(1, PrefsManager::completed);
    PrefsManager::setLevelBestTime(1, 42);
    PrefsManager::setLevelsStars(1, 2);
    open(0);
    LevelSelection* one = lv.buttons[1];
    EXPECT_EQ(one->levelTimeText->text, "42 sec");
    EXPECT_TRUE(one->starPanel->activeSelf());
    EXPECT_TRUE(one->star[0]->activeSelf());
    EXPECT_TRUE(one->star[1]->activeSelf());
    EXPECT_FALSE(one->star[2]->activeSelf());
    EXPECT_FALSE(one->levelLock->activeSelf());
    EXPECT_TRUE(interactable(1));
}

TEST_F(LevelListTest, TheOtherCampaignsRecordsNeverShowOnThisList) {
    // Number 0 is campaign 0's first level. The first button of campaign 1 has the number
    // kGangsterBase, so it must not pick up this record.
    PrefsManager::setLevelCompleteStatus(0, PrefsManager::completed);
    PrefsManager::setLevelBestTime(0, 42);
    PrefsManager::setLevelsStars(0, 3);
    open(1);
    EXPECT_EQ(lv.buttons[0]->levelTimeText->text, "--:--");
    EXPECT_EQ(starsShown(0), 0);
}

TEST_F(LevelListTest, LevelSelectRecordsOnlyOpenLevelsOfItsCampaign) {
    t.prefs().setInt("UnlockedGangsterLevels", 2);
    open(1);
    lv.list->levelSelect(0);
    EXPECT_EQ(PrefsManager::getCurrentGangsterLevel(), 0);
    lv.list->levelSelect(2);
    EXPECT_EQ(PrefsManager::getCurrentGangsterLevel(), 2);
    // The open count is 2, so this call is refused and the 2 recorded before it stands.
    lv.list->levelSelect(3);
    EXPECT_EQ(PrefsManager::getCurrentGangsterLevel(), 2) << "a locked level never becomes current";
    EXPECT_EQ(PrefsManager::getCurrentSherifLevel(), 0);
}

TEST_F(LevelListTest, PressingALevelRecordsItAndItsGunCategory) {
    open(1);
    // Set after the scene was built, so loadLevel has to read the field at the moment of the
    // press.
    lv.buttons[0]->gunTypeRecomended = 2;
    lv.buttons[0]->loadLevel();
    EXPECT_EQ(PrefsManager::getCurrentLevel(), LevelSelection::kGangsterBase);
    EXPECT_EQ(PrefsManager::getGunType(), 2);
}

TEST_F(LevelListTest, AButtonNotNamedByANumberStopsTheLockPass) {
    t.loadScene("levels", [this](SceneBuild& b) {
        lv.build(b, 0);
        // Renamed during the build, so the first pass already meets it. Button 1 is handled
        // earlier and loses its name label as a locked level; button 3 comes later and its label
        // stays active.
        lv.list->levels[2]->gameObject().setName("two");
    });
    t.step();
    EXPECT_FALSE(nameShown(1)) << "before the bad name the pass ran";
    EXPECT_TRUE(nameShown(3)) << "after it, labels keep what the scene made of them";
}

} // namespace
