/*
 * Pins down the player's saved record: the defaults of a fresh store, the exact key behind each
 * setter, how cash and grenades add up, and how the first-run record is written. Most checks read
 * a value through the getter and then through disk(), a second store opened on the same file, to
 * show that the setter saved by itself. Several tests loop over a table with one store, so they
 * empty it before each row. Fault hooks on the store and an engine with its store taken away cover
 * saves that fail and writes that have nowhere to go.
 */
#include "ProgressFixture.h"

#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Log.h"

#include <climits>
#include <functional>
#include <optional>

namespace {

using PM = PrefsManager;

TEST_F(ProgressTest, AFreshRecordReadsTheDefaults) {
    EXPECT_EQ(PM::getTotalCash(), 0);
    EXPECT_EQ(PM::getGrenadesAmount(), 3);
    EXPECT_EQ(PM::getSelectedGun(), 1);
    EXPECT_EQ(PM::getSelectedSecondary(), 1);
    EXPECT_EQ(PM::getGunType(), 1);
    EXPECT_EQ(PM::getLevelCompleteStatus(0), "Null");
    EXPECT_EQ(PM::getLevelCompleteStatus(7), "Null");
    for (int i : {0, 1, 5}) {
        EXPECT_EQ(PM::getCurrentLevelStatus(i), "");
        EXPECT_EQ(PM::getCurrentSherifLevelStatus(i), "");
        EXPECT_EQ(PM::getCurrentGangsterLevelStatus(i), "");
        EXPECT_EQ(PM::getGunStatus(i), "");
        EXPECT_EQ(PM::getSecondaryStatus(i), "");
        EXPECT_EQ(PM::getLevelsStars(i), 0);
        EXPECT_EQ(PM::getLevelBestTime(i), 0);
    }
    EXPECT_EQ(PM::getFirstTimePlay(), "");
    EXPECT_EQ(PM::getCurrentLevel(), 0);
    EXPECT_EQ(PM::getCurrentSherifLevel(), 0);
    EXPECT_EQ(PM::getCurrentGangsterLevel(), 0);
    // Reading must not create keys: after all these getters the store is still empty.
    EXPECT_EQ(store.size(), 0u);
}

// One setter under test. key is the full expected name, and readsBack runs after set against the
// live store, while the test body looks at the file.
struct KeyCase {
    const char* what;
    std::function<void()> set;
    std::string key;
    std::function<bool()> readsBack;  // the value, and that neighbours stay untouched
};

// Each setter writes exactly its one key, built as prefix + index + suffix,
// and saves it at once.
TEST_F(ProgressTest, EachSetterWritesItsOwnKeyAndSavesAtOnce) {
    // The rows capture this by reference, so it has to stay alive until the loop below has run
    // them.
    const std::string U = PM::unLocked;
    // The neighbours are chosen to catch mixed-up indexes: stars for level 10 must not show up
    // under 1 or 100, and level -1 keeps its sign in the key. The grenade row ends at 2 because -1
    // is added to the default of 3.
    const KeyCase cases[] = {
        {"stars 10", [] { PM::setLevelsStars(10, 3); }, "Level10Stars",
         [] { return PM::getLevelsStars(10) == 3 && PM::getLevelsStars(1) == 0 && PM::getLevelsStars(100) == 0; }},
        {"stars 1", [] { PM::setLevelsStars(1, 2); }, "Level1Stars",
         [] { return PM::getLevelsStars(1) == 2 && PM::getLevelsStars(10) == 0 && PM::getLevelsStars(11) == 0; }},
        {"best time -1", [] { PM::setLevelBestTime(-1, 45); }, "Level-1BestTime",
         [] { return PM::getLevelBestTime(-1) == 45 && PM::getLevelBestTime(1) == 0; }},
        {"complete 12", [] { PM::setLevelCompleteStatus(12, PM::completed); }, "Level12CompleteStatus",
         [] { return PM::getLevelCompleteStatus(12) == "Completed" && PM::getLevelCompleteStatus(1) == "Null"; }},
        {"current level", [] { PM::setCurrentLevel(4); }, "CurrentLevel", [] { return PM::getCurrentLevel() == 4; }},
        {"current level 3 status", [&] { PM::setCurrentLevelStatus(3, U); }, "CurrentLevel3Status",
         [] { return PM::getCurrentLevelStatus(3) == "Unlocked" && PM::getCurrentLevel() == 0; }},
        {"sheriff level", [] { PM::setCurrentSherifLevel(5); }, "CurrentSherifLevel",
         [] { return PM::getCurrentSherifLevel() == 5 && PM::getCurrentGangsterLevel() == 0; }},
        {"gangster level", [] { PM::setCurrentGangsterLevel(6); }, "CurrentGangsterLevel",
         [] { return PM::getCurrentGangsterLevel() == 6 && PM::getCurrentSherifLevel() == 0; }},
        {"sheriff 0 status", [&] { PM::setCurrentSherifLevelStatus(0, U); }, "CurrentSherifLevel0Status",
         [] { return PM::getCurrentSherifLevelStatus(0) == "Unlocked" && PM::getCurrentGangsterLevelStatus(0).empty(); }},
        {"gangster -2 status", [&] { PM::setCurrentGangsterLevelStatus(-2, U); }, "CurrentGangsterLevel-2Status",
         [] { return PM::getCurrentGangsterLevelStatus(-2) == "Unlocked" && PM::getCurrentGangsterLevelStatus(2).empty(); }},
        {"selected gun", [] { PM::setSelectedGun(0); }, "SelectedGun",
         [] { return PM::getSelectedGun() == 0 && PM::getSelectedSecondary() == 1; }},
        {"selected secondary", [] { PM::setSelectedSecondary(4); }, "SelectedSecondaryGun",
         [] { return PM::getSelectedSecondary() == 4 && PM::getSelectedGun() == 1; }},
        {"gun type", [] { PM::setGunType(2); }, "gunType", [] { return PM::getGunType() == 2; }},
        {"gun 3 owned", [&] { PM::setGunStatus(3, U); }, "SetGun3Status",
         [] { return PM::getGunStatus(3) == "Unlocked" && PM::getSecondaryStatus(3).empty(); }},
        {"secondary 3 owned", [&] { PM::setSecondaryStatus(3, U); }, "SetSecondary3Status",
         [] { return PM::getSecondaryStatus(3) == "Unlocked" && PM::getGunStatus(3).empty(); }},
        {"first run marker", [] { PM::setFirstTimePlay(PM::no); }, "FirstTimePlayer",
         [] { return PM::getFirstTimePlay() == "No"; }},
        {"cash", [] { PM::setTotalCash(70); }, "PlayerTotalCash", [] { return PM::getTotalCash() == 70; }},
        {"grenade thrown", [] { PM::setGrenadesAmount(-1); }, "Grenades", [] { return PM::getGrenadesAmount() == 2; }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        store.deleteAll();
        // Empties the file as well as the memory, so a key found on disk later can only come from
        // this row's setter.
        ASSERT_TRUE(store.save());
        c.set();
        EXPECT_TRUE(store.hasKey(c.key));
        EXPECT_EQ(store.size(), 1u);
        // A store that is not dirty has nothing left to save, so the setter has already done it;
        // the test makes no save call after set.
        EXPECT_FALSE(store.dirty());
        EXPECT_TRUE(c.readsBack());
        auto d = disk();
        EXPECT_TRUE(d->hasKey(c.key));
        EXPECT_EQ(d->size(), 1u);
    }
}

// amount is what gets added. With stored at nullopt the key stays unset, and the sum starts from
// the getter's default, which is 0 for cash and 3 for grenades.
struct AddCase {
    const char* what;
    std::optional<int> stored;
    int amount;
    int expected;
};

TEST_F(ProgressTest, CashAndGrenadesAddToWhatIsStored) {
    // The sum stops at the limits of int where it would otherwise overflow: INT_MAX - 5 plus 10
    // stays at INT_MAX. Zero is no limit, so 150 with -200 leaves -50.
    const AddCase cash[] = {
        {"reward on a fresh record", std::nullopt, 500, 500},
        {"purchase past zero is not clamped", 150, -200, -50},
        {"no change", 80, 0, 80},
        {"sticks at the top", INT_MAX - 5, 10, INT_MAX},
        {"sticks at the bottom", INT_MIN + 5, -10, INT_MIN},
    };
    for (const AddCase& c : cash) {
        SCOPED_TRACE(c.what);
        store.deleteAll();
        if (c.stored) store.setInt("PlayerTotalCash", *c.stored);
        PM::setTotalCash(c.amount);
        EXPECT_EQ(PM::getTotalCash(), c.expected);
        // The fallback of 12345 is not an expected result in either table, so a key that never
        // reached the disk fails the check.
        EXPECT_EQ(disk()->getInt("PlayerTotalCash", 12345), c.expected);
    }
    const AddCase grenades[] = {
        {"first throw on a fresh record", std::nullopt, -1, 2},
        {"pick-up on a fresh record", std::nullopt, 2, 5},
        {"throw past zero is not clamped", 0, -1, -1},
    };
    for (const AddCase& c : grenades) {
        SCOPED_TRACE(c.what);
        store.deleteAll();
        if (c.stored) store.setInt("Grenades", *c.stored);
        PM::setGrenadesAmount(c.amount);
        EXPECT_EQ(PM::getGrenadesAmount(), c.expected);
        EXPECT_EQ(disk()->getInt("Grenades", 12345), c.expected);
    }
}

TEST_F(ProgressTest, TheFirstRunRecordIsWrittenOnce) {
    PM::initFirstRun();
    EXPECT_EQ(PM::getTotalCash(), 500);
    EXPECT_EQ(PM::getSelectedGun(), 0);
    EXPECT_EQ(PM::getSelectedSecondary(), 0);
    EXPECT_EQ(PM::getGunStatus(0), PM::unLocked);
    EXPECT_EQ(PM::getSecondaryStatus(0), PM::unLocked);
    EXPECT_EQ(PM::getCurrentLevelStatus(0), PM::unLocked);
    EXPECT_EQ(PM::getCurrentLevel(), 0);
    EXPECT_EQ(PM::getFirstTimePlay(), PM::no);

    // The player spends and plays on; a later start of the menu leaves it be.
    PM::setTotalCash(-300);
    PM::setSelectedGun(2);
    // The marker reads No by now, so this call must leave the record alone: 500 less 300 stays
    // 200, and gun 2 stays selected.
    PM::initFirstRun();
    EXPECT_EQ(PM::getTotalCash(), 200);
    EXPECT_EQ(PM::getSelectedGun(), 2);

    auto d = disk();
    EXPECT_EQ(d->getInt("PlayerTotalCash", 0), 200);
    EXPECT_EQ(d->getString("FirstTimePlayer"), "No");
}

TEST_F(ProgressTest, AMarkerOtherThanNoRunsTheFirstRunAgain) {
    // Having a marker is not enough to stop the first run. With Yes stored, the starting cash is
    // still written and the marker turns to No.
    PM::setFirstTimePlay(PM::yes);
    PM::initFirstRun();
    EXPECT_EQ(PM::getTotalCash(), 500);
    EXPECT_EQ(PM::getFirstTimePlay(), PM::no);
}

// Each step saves on its own, in order, with the marker last: cut the run
// after any number of saves and the disk holds exactly the steps before it,
// never the marker without the rest.
TEST_F(ProgressTest, TheFirstRunMarkerIsSavedLast) {
    const std::vector<std::string> order = {"SetGun0Status", "SetSecondary0Status", "CurrentLevel0Status", "CurrentLevel",
                                            "SelectedGun", "SelectedSecondaryGun", "PlayerTotalCash", "FirstTimePlayer"};
    // good is the number of saves allowed to succeed. It runs from 0, where nothing reaches the
    // disk, to 8, where the whole record does; with 3, the keys up to CurrentLevel0Status are
    // there and CurrentLevel is not.
    for (size_t good = 0; good <= order.size(); ++good) {
        SCOPED_TRACE(good);
        // Must come before the clean-up. The last pass's hook refers to a counter that no longer
        // exists, and the save below has to succeed.
        store.setFaultHook(nullptr);
        store.deleteAll();
        ASSERT_TRUE(store.save());
        size_t opens = 0;
        // Each save opens its file once, so counting Open steps counts saves; 0 lets a step go on
        // and EIO makes it fail. Once one save has failed the later ones must fail too, because a
        // save writes the whole store and would carry the held-back keys along.
        store.setFaultHook([&](rm::PrefStore::SaveStep step) {
            if (step != rm::PrefStore::SaveStep::Open) return 0;
            return ++opens > good ? EIO : 0;
        });
        PM::initFirstRun();
        auto d = disk();
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(d->hasKey(order[i]), i < good) << order[i];
    }
    // The fixture's destructor saves the store, and the hook refers to locals of the loop that has
    // ended.
    store.setFaultHook(nullptr);
}

TEST_F(ProgressTest, WithoutAStoreReadsAreDefaultsAndWritesAreDropped) {
    // Only the engine loses the store. The fixture's own object lives on, so the last check can
    // show that none of the writes landed in it.
    engine->setService<rm::PrefStore>(nullptr);
    rm::LogCapture log;
    PM::setTotalCash(100);
    PM::setGunStatus(1, PM::unLocked);
    PM::initFirstRun();
    EXPECT_EQ(PM::getTotalCash(), 0);
    EXPECT_EQ(PM::getGrenadesAmount(), 3);
    EXPECT_EQ(PM::getGunStatus(1), "");
    // Each of the calls above finds no store, yet the message is logged a single time.
    EXPECT_EQ(log.count("no preference store"), 1);
    EXPECT_EQ(store.size(), 0u);
}

} // namespace
