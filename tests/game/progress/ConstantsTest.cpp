/*
 * Checks the Constants helpers for cash, experience, level unlocks, sound and stars by comparing
 * what they return with the raw keys they leave in the preference store. The fixture gives each
 * test a fresh store, and disk() opens a second store on the same path, so a check there sees what
 * has been saved and not what is merely pending. Table-driven tests reuse one store, so each row
 * resets or overwrites its key first. The last test uses no fixture, because it needs a process
 * without a current engine.
 */
#include "ProgressFixture.h"

#include "game/progress/Constants.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Log.h"

#include <climits>
#include <optional>

namespace {

// stored is the balance before the call, with nullopt for no key at all. line holds the clamped
// amount and not the new balance, so writing 40 onto 150 logs 40 while expected is 190.
struct CoinsCase {
    std::optional<int> stored;
    int written;
    int expected;
    const char* line;
};

// Writing Coins adds the amount, with negatives counted as 0.
TEST_F(ProgressTest, WritingCoinsAddsTheClampedAmountAndLogsIt) {
    const CoinsCase cases[] = {
        {std::nullopt, -300, 0, "0 Value of coins in constant"},
        {150, -300, 150, "0 Value of coins in constant"},
        {150, 40, 190, "40 Value of coins in constant"},
        {std::nullopt, 250, 250, "250 Value of coins in constant"},
    };
    for (const CoinsCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Drops the previous row's balance. Without this the last row would add 250 to 190 and not
        // to nothing.
        store.deleteAll();
        if (c.stored) store.setInt("PlayerTotalCash", *c.stored);
        rm::LogCapture log;
        Constants::setCoins(c.written);
        EXPECT_EQ(Constants::getCoins(), c.expected);
        // The -1 fallback tells a missing key from a saved 0, which is what the first row must
        // leave on disk.
        EXPECT_EQ(disk()->getInt("PlayerTotalCash", -1), c.expected);
        EXPECT_EQ(log.count("Value of coins in constant"), 1);
        EXPECT_TRUE(log.contains(c.line)) << log.text();
    }
}

TEST_F(ProgressTest, PlayerLevelFollowsTheExperienceTable) {
    const std::pair<int, int> cases[] = {
        {-5, -1}, {0, 0},      {9, 0},      {10, 1},     {109, 1},     {110, 2},        {309, 2},       {310, 3},
        {500, 4}, {999, 4},    {1000, 5},   {4999, 6},   {5000, 7},    {15000, 9},      {19999, 9},     {20000, 10},
        {4999999, 10}, {5000000, 11}, {INT_MAX, 11},
    };
    for (auto [xp, level] : cases) {
        store.setInt("playerXP", xp);
        EXPECT_EQ(Constants::getPlayerLevel(), level) << xp;
        // Holds at both ends of the table too: level -1 counts as reached with -5 experience, and
        // level 12 does not even at INT_MAX.
        EXPECT_TRUE(Constants::isXpReached(level)) << xp;
        EXPECT_FALSE(Constants::isXpReached(level + 1)) << xp;
    }
}

TEST_F(ProgressTest, ExperienceReadsTenWhenUnsetButAddsFromZero) {
    EXPECT_EQ(Constants::getPlayerXP(), 10);
    EXPECT_EQ(Constants::getPlayerLevel(), 1);
    // The 10 read from an unset key is not part of the sum: 5 is stored, not 15, so the level
    // drops from 1 to 0. Adding 105 to that 5 gives 110, where level 2 begins.
    Constants::setPlayerXP(5);
    EXPECT_EQ(store.getInt("playerXP", -1), 5);
    EXPECT_EQ(Constants::getPlayerLevel(), 0);
    Constants::setPlayerXP(105);
    EXPECT_EQ(Constants::getPlayerXP(), 110);
    EXPECT_EQ(Constants::getPlayerLevel(), 2);
}

TEST_F(ProgressTest, TheNextLevelUnlocksOnce) {
    EXPECT_FALSE(Constants::isLevelLocked(0));
    EXPECT_TRUE(Constants::isLevelLocked(1));
    EXPECT_TRUE(Constants::isLevelLocked(-1));
    // The argument is the level just played and the key written belongs to the one after it. The
    // result is true when this call did the unlocking, so repeating it for 0 gives false.
    EXPECT_TRUE(Constants::UnlockNextLevel(0));
    EXPECT_FALSE(Constants::isLevelLocked(1));
    EXPECT_TRUE(Constants::isLevelLocked(2));
    EXPECT_FALSE(Constants::UnlockNextLevel(0));
    EXPECT_FALSE(Constants::UnlockNextLevel(0));
    EXPECT_EQ(store.getInt("Level1", 0), 1);
    // Its own keys: the progress record's level keys are untouched.
    EXPECT_EQ(store.size(), 1u);
}

TEST_F(ProgressTest, TheSoundFlagDefaultsOn) {
    EXPECT_TRUE(Constants::getIsSound());
    Constants::setIsSound(false);
    EXPECT_FALSE(Constants::getIsSound());
    EXPECT_EQ(store.getInt("Sound", -1), 0);
    Constants::setIsSound(true);
    EXPECT_EQ(store.getInt("Sound", -1), 1);
    store.setInt("Sound", 7);
    EXPECT_TRUE(Constants::getIsSound());
}

// Sound, unlocks and experience do not save; the next save anyone makes
// carries them.
TEST_F(ProgressTest, EconomyWritesReachTheDiskWithTheNextSave) {
    Constants::setIsSound(false);
    Constants::UnlockNextLevel(3);
    Constants::setPlayerXP(40);
    EXPECT_TRUE(store.dirty());
    {
        auto d = disk();
        EXPECT_FALSE(d->hasKey("Sound"));
        EXPECT_FALSE(d->hasKey("Level4"));
        EXPECT_FALSE(d->hasKey("playerXP"));
    }
    // setGunType saves, and a save writes the whole store, so the three pending values go out with
    // it.
    PrefsManager::setGunType(1);
    auto d = disk();
    EXPECT_EQ(d->getInt("Sound", -1), 0);
    EXPECT_EQ(d->getInt("Level4", -1), 1);
    EXPECT_EQ(d->getInt("playerXP", -1), 40);
}

TEST_F(ProgressTest, StarsAreClampedAndKeptUnderTheirOwnKeys) {
    auto* c = engine->createObject("Constants")->addComponent<Constants>();
    EXPECT_EQ(c->GetLevelStars(2), 0);
    // The setter returns the value after clamping to 0 to 3. A lower result replaces a higher one,
    // as 3 giving way to 1 shows.
    EXPECT_EQ(c->setLevelStars(2, 7), 3);
    EXPECT_EQ(c->GetLevelStars(2), 3);
    EXPECT_EQ(c->setLevelStars(2, 1), 1);
    EXPECT_EQ(c->setLevelStars(5, -4), 0);
    EXPECT_EQ(c->GetLevelStars(20), 0);
    EXPECT_EQ(store.getInt("star2", -1), 1);
    EXPECT_EQ(PrefsManager::getLevelsStars(2), 0);
}

// Whatever the reward, the payout logs and puts the clock back to normal.
TEST_F(ProgressTest, ARewardedVideoPayoutRestoresTheTimeScale) {
    const std::pair<const char*, int> cases[] = {{"cash", 250}, {"Continue", 0}, {"nonsense", 9}, {"", 0}};
    for (auto [type, reward] : cases) {
        SCOPED_TRACE(type);
        engine->time().setTimeScale(0.0f);
        rm::LogCapture log;
        Constants::RewardedAd(type, reward);
        EXPECT_EQ(engine->time().timeScale(), 1.0f);
        EXPECT_EQ(log.count("Video Complete"), 1);
        EXPECT_TRUE(log.contains(std::string("Video Complete") + type));
    }
}

TEST(ConstantsNoEngine, ARewardedVideoPayoutWithoutAnEngineOnlyLogs) {
    // An engine still current from another test would make the call below take a different path.
    ASSERT_EQ(rm::Engine::current(), nullptr);
    rm::LogCapture log;
    Constants::RewardedAd("cash", 250);
    EXPECT_TRUE(log.contains("Video Completecash"));
}

} // namespace
