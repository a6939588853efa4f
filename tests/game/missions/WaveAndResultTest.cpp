/*
 * Plays whole missions from JSON built in strings and checks what a win or a loss leaves behind.
 * The helpers make actors, waves and levels, the fixture loads them as campaigns, and shots at
 * named enemies drive the wave count down. When the last wave ends, the level is won or lost on
 * headshots. A win records its unlock at once, and the result screen follows 1.5 s later with
 * stars, cash and the next index. The stored preferences outlive rebuild(), so a test can set
 * them, rebuild and play from there.
 */
#include "MissionFixture.h"

#include <fmt/format.h>

namespace {

// Enemies that never notice the player: these tests drive the kills.
const char* kQuietEnemy = R"({"type": "enemy", "position": [%X%, 0, 40], "viewRange": 1, "hitPoints": 100})";

// Returns n enemies as comma-separated JSON objects without the brackets, 3 units apart:
// enemies(3, 20) puts them at x 20, 23 and 26. Each pass starts from a new copy of the template,
// so its placeholder is there to replace.
std::string enemies(int n, int firstX = 0) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        std::string e = kQuietEnemy;
        e.replace(e.find("%X%"), 3, std::to_string(firstX + 3 * i));
        out += (i ? "," : "") + e;
    }
    return out;
}

// waves is a bare list of objects, as the brackets are added here. extra goes in front of another
// key, so text given there must end with a comma or the JSON breaks.
std::string level(const std::string& name, const std::string& waves, const std::string& extra = "",
                  const char* mode = "TimeTrial") {
    // Only TimeTrial gets a levelsTime to count down from; the other mode used here counts up and
    // has none.
    const bool countDown = std::string_view(mode) == "TimeTrial";
    // Doubled braces come out of fmt as single ones, so the JSON's own braces are written twice
    // and the rest are fields to fill.
    return fmt::format(R"({{"name": "{}", "mode": "{}", {} "timeFor3Star": 100,
        "timeFor2Star": 50, "playerStart": [0, 0, 0], {} "waves": [{}]}})",
                       name, mode, countDown ? R"("levelsTime": 300,)" : "", extra, waves);
}

class WaveTest : public MissionTest {};

// Each shot does 150 against 100 hit points, so one hit is one death. The controller's count goes
// 2, 1, and then straight to the second wave's 1 within the same call, with no frame in between.
TEST_F(WaveTest, AWaveEndsWhenItsEnemiesAreDownAndTheNextOneStarts) {
    load(campaign(level("L1", fmt::format(R"({{"levelsEnemy": 2, "actors": [{}]}}, {{"levelsEnemy": 1, "actors": [{}]}})",
                                          enemies(2), enemies(1, 20)))));
    startLevel();
    EXPECT_TRUE(obj("Levels/Sheriff/L1/Wave0")->activeSelf());
    EXPECT_FALSE(obj("Levels/Sheriff/L1/Wave1")->activeSelf());
    EXPECT_EQ(lc().wavesEnemy, 2);
    shootBody("Levels/Sheriff/L1/Wave0/Enemy0_0", 150);
    EXPECT_EQ(lc().wavesEnemy, 1);
    EXPECT_EQ(lc().levelsWave, 0);
    shootBody("Levels/Sheriff/L1/Wave0/Enemy0_1", 150);
    EXPECT_EQ(lc().levelsWave, 1);
    EXPECT_EQ(lc().wavesEnemy, 1);
    EXPECT_TRUE(obj("Levels/Sheriff/L1/Wave1")->activeSelf());
    EXPECT_TRUE(obj("Levels/Sheriff/L1/Wave0")->activeSelf());  // the old wave stays
    // The controller has already moved on, but the HUD texts are read after a frame. The wave text
    // counts from one, so levelsWave 1 shows as 2.
    t.step();
    EXPECT_EQ(hud().hudWaveText.text, "2");
    EXPECT_EQ(hud().hudEnemyText.text, "1");
    // Shots at the dead change nothing.
    shootBody("Levels/Sheriff/L1/Wave0/Enemy0_1", 150);
    EXPECT_EQ(lc().wavesEnemy, 1);
}

// The first wave lists three enemies but counts one, so a single death ends it and the other two
// live on into the next wave. Their later deaths could push the count below zero, and a check for
// exactly zero would then miss the end.
TEST_F(WaveTest, ANegativeEnemyCountStillAdvancesAtTheNextCheck) {
    load(campaign(level("L1", fmt::format(R"({{"levelsEnemy": 1, "actors": [{}]}}, {{"levelsEnemy": 3, "actors": [{}]}},
        {{"levelsEnemy": 1, "actors": [{}]}})",
                                          enemies(3), enemies(3, 20), enemies(1, 30)))));
    startLevel();
    shootBody("Levels/Sheriff/L1/Wave0/Enemy0_0", 150);
    ASSERT_EQ(lc().levelsWave, 1);
    // Set by hand to reach that state directly; the next check must still move to the third wave
    // and load its count of 1.
    lc().wavesEnemy = -2;  // more deaths than the wave counted
    lc().checkIsLevelComplete();
    EXPECT_EQ(lc().levelsWave, 2);
    EXPECT_EQ(lc().wavesEnemy, 1);
}

// One row of the table: what the level asks for, what the player manages and the message expected.
// A win expects an empty message.
struct HeadshotCase {
    int headShotCount;
    int headHits;
    bool won;
    const char* message;
    const char* mode = "TimeTrial";
};
// GoogleTest finds this by name and uses it to describe the parameter when a case fails, instead
// of dumping its bytes.
void PrintTo(const HeadshotCase& c, std::ostream* os) {
    *os << c.headShotCount << " needed, " << c.headHits << " made, " << c.mode;
}

class LastWaveTest : public MissionTest, public ::testing::WithParamInterface<HeadshotCase> {
    // TEST_P derives its own class from this one, and the real test replaces this empty body
    // there.
    void TestBody() override {}
};

// The head hits come first and do 1 damage each, then a body shot of 500 ends the only enemy and
// so the last wave. The kill itself adds no headshot, so the count equals headHits.
TEST_P(LastWaveTest, TheLastWaveWinsOnlyWithEnoughHeadshots) {
    const HeadshotCase c = GetParam();
    load(campaign(level("L1", fmt::format(R"({{"levelsEnemy": 1, "actors": [{}]}})", enemies(1)),
                        fmt::format(R"("headShotCount": {},)", c.headShotCount), c.mode)));
    startLevel();
    const std::string e = "Levels/Sheriff/L1/Wave0/Enemy0_0";
    for (int i = 0; i < c.headHits; ++i) shootHead(e, 1);
    shootBody(e, 500);
    EXPECT_EQ(lc().levelsHeadshot, c.headHits);
    EXPECT_EQ(LevelsController::isLevelComplete, c.won);
    // A shortfall is a lost level: its timer stops behind the dialog.
    EXPECT_EQ(LevelsController::isGameOver, !c.won);
    EXPECT_EQ(hud().gameOverMessage.text, c.message);
    int before = lc().levelsTime;
    seconds(2.0f);
    // The clock is compared only after a loss; this test makes no claim about it after a win.
    if (!c.won) {
        EXPECT_EQ(lc().levelsTime, before);
    }
}

// The number in the message is the shortfall: 5 needed and 3 made gives 2, and 1 needed with none
// made gives 1.
INSTANTIATE_TEST_SUITE_P(Headshots, LastWaveTest,
                         ::testing::Values(HeadshotCase{5, 3, false, "Take 2 Enemy With Headshot"},
                                           HeadshotCase{2, 2, true, ""}, HeadshotCase{0, 0, true, ""},
                                           HeadshotCase{1, 0, false, "Take 1 Enemy With Headshot"},
                                           // Counting up: the clock must stop too, not run for ever.
                                           HeadshotCase{2, 1, false, "Take 1 Enemy With Headshot", "FreeTime"},
                                           HeadshotCase{1, 1, true, "", "FreeTime"}));

class CompletionTest : public MissionTest {};

// Plays the same level twice. The second win must neither raise the unlock count nor log another
// event, while the general index moves on both times, from 2 to 3 and then to 4.
TEST_F(CompletionTest, AFirstWinUnlocksTheNextLevelOnceAndLogsOnce) {
    std::string wave = fmt::format(R"({{"levelsEnemy": 1, "actors": [{}]}})", enemies(1));
    load(campaign(level("L1", wave) + "," + level("L2", wave) + "," + level("L3", wave) + "," + level("L4", wave)));
    PrefsManager::setCurrentSherifLevel(2);
    PrefsManager::setCurrentLevel(2);
    for (int round = 0; round < 2; ++round) {
        // The preferences were set after load(), so the mission is built again to start from them.
        // The campaign's own index stays at 2, which is why both rounds play L3.
        rebuild();
        startLevel();
        ASSERT_EQ(lc().level()->gameObject().name(), "L3");
        shootBody("Levels/Sheriff/L3/Wave0/Enemy0_0", 500);
        EXPECT_TRUE(LevelsController::isLevelComplete);
        EXPECT_EQ(PrefsManager::getCurrentSherifLevelStatus(3), "Unlocked");
        EXPECT_EQ(store.getInt("UnlockedSherifLevels", 0), 1) << "round " << round;
        ASSERT_EQ(events.size(), 1u) << "round " << round;
        EXPECT_EQ(events[0], "Level_Complete_Sherrif_2");
        // The result screen comes 1.5 s later and moves the general index on.
        EXPECT_FALSE(hud().levelCompleteDialog->activeSelf());
        seconds(1.6f);
        EXPECT_TRUE(hud().levelCompleteDialog->activeSelf());
        EXPECT_EQ(PrefsManager::getLevelCompleteStatus(2 + round), "Completed");
        EXPECT_EQ(PrefsManager::getCurrentLevel(), 3 + round);
    }
}

// Loads both campaigns with the choice set to 1 beforehand, and wins the first gangster level. The
// unlock and the event must go to the gangster record and leave the sheriff's status empty.
TEST_F(CompletionTest, TheGangsterCampaignKeepsItsOwnRecord) {
    std::string wave = fmt::format(R"({{"levelsEnemy": 1, "actors": [{}]}})", enemies(1));
    CampaignChoice::sORg = 1;
    load(campaign(level("L1", wave) + "," + level("L2", wave)), campaign(level("G1", wave) + "," + level("G2", wave), "gangster"));
    startLevel();
    ASSERT_EQ(lc().level()->gameObject().name(), "G1");
    EXPECT_FALSE(m.sheriff->gameObject().activeSelf());
    shootBody("Levels/Gangster/G1/Wave0/Enemy0_0", 500);
    EXPECT_EQ(PrefsManager::getCurrentGangsterLevelStatus(1), "Unlocked");
    EXPECT_EQ(PrefsManager::getCurrentSherifLevelStatus(1), "");
    EXPECT_EQ(store.getInt("UnlockedGangsterLevels", 0), 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "Level_Complete_Gangster_0");
}

// The campaign index 1 is the second and last level, while the general index is set to an
// unrelated 7. The win must move the latter to 8 even though no next level can be offered.
TEST_F(CompletionTest, TheLastLevelHidesNextAndStillAdvancesTheIndex) {
    std::string wave = fmt::format(R"({{"levelsEnemy": 1, "actors": [{}]}})", enemies(1));
    load(campaign(level("L1", wave) + "," + level("L2", wave)));
    PrefsManager::setCurrentSherifLevel(1);
    PrefsManager::setCurrentLevel(7);
    rebuild();
    startLevel();
    shootBody("Levels/Sheriff/L2/Wave0/Enemy0_0", 500);
    seconds(1.6f);
    EXPECT_FALSE(hud().NextLevel->activeSelf());
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 8);
    EXPECT_EQ(PrefsManager::getCurrentSherifLevelStatus(2), "Unlocked");  // one past the end, as written
}

class ResultTest : public MissionTest {};

// Level cash 300, 4 headshots at 100, 2 friendlies saved at 50.
std::string cashLevel() {
    // A head multiplier of 1 and 1000 hit points let the enemy outlive several head hits, so one
    // enemy can yield all four headshots. The friendlies stand 30 units to either side, out of the
    // line of fire.
    return campaign(level("L1",
                          R"({"levelsEnemy": 1, "levelsFriendly": 2, "actors": [
          {"type": "enemy", "position": [0, 0, 40], "viewRange": 1, "hitPoints": 1000, "headMultiplier": 1},
          {"type": "friendly", "position": [-30, 0, 0], "viewRange": 1},
          {"type": "friendly", "position": [30, 0, 0], "viewRange": 1}]})",
                          R"("cashFor1Star": 300, "rewardFor1HeadShot": 100, "rewardFor1SavedFriendly": 50,)"));
}

// Four head hits of 10 take 40 of the 1000 hit points, then the body shot finishes the enemy. The
// wait of 1.6 s passes the 1.5 s delay, so the result screen is up on return.
void winWithFourHeadshots(MissionTest& f) {
    f.startLevel();
    for (int i = 0; i < 4; ++i) f.shootHead("Levels/Sheriff/L1/Wave0/Enemy0_0", 10);
    f.shootBody("Levels/Sheriff/L1/Wave0/Enemy0_0", 2000);
    f.seconds(1.6f);
}

TEST_F(ResultTest, TheResultScreenPaysLevelHeadshotAndFriendlyCashAndACashVideoDoublesIt) {
    load(cashLevel());
    installAdManager();
    winWithFourHeadshots(*this);
    ASSERT_TRUE(hud().levelCompleteDialog->activeSelf());
    // The level's 300 plus two friendlies at 50 makes 400; the four headshots at 100 are kept
    // apart in their own reward.
    EXPECT_EQ(hud().levelReward, 400);
    EXPECT_EQ(hud().headShotReward, 400);
    EXPECT_EQ(PrefsManager::getTotalCash(), 900);
    EXPECT_EQ(hud().CashText.text, "900");
    EXPECT_EQ(hud().headshotText.text, "4");
    EXPECT_EQ(PrefsManager::getLevelsStars(0), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hud().playerLevelStar[size_t(i)]->activeSelf());

    hud().OnCLickWatchVideo();
    // The video pays both rewards once more: 900 + 800 = 1700. The text shows 1600, which is twice
    // the 800 earned in this level.
    EXPECT_EQ(PrefsManager::getTotalCash(), 1700);
    EXPECT_EQ(hud().CashText.text, "1600");
    EXPECT_FALSE(hud().DR->activeSelf());
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back(), "complete|Congratulations|Free Cash is received!");
}

// With no ad manager installed, neither button may give its reward. Cash and the button objects
// stay as they were, and both calls raise the same popup.
TEST_F(ResultTest, WithoutAnAdManagerTheVideoButtonsOfferTheFailPopup) {
    load(cashLevel());
    winWithFourHeadshots(*this);
    hud().OnCLickWatchVideo();
    EXPECT_EQ(PrefsManager::getTotalCash(), 900);
    EXPECT_TRUE(hud().DR->activeSelf());
    hud().Revive();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0], "fail|Ops|Looks like no ad is available right now");
    EXPECT_EQ(popups[1], popups[0]);
    EXPECT_TRUE(hud().G->activeSelf());
    EXPECT_FALSE(hud().R->activeSelf());
}

// The stored record of 3 stars in 10 s is better than this run's 2 stars in over 20 s, so neither
// value may change. The panel still shows this run's own two stars.
TEST_F(ResultTest, StarsAreOnlyRaisedAndTheBestTimeOnlyLowered) {
    load(cashLevel());
    PrefsManager::setLevelsStars(0, 3);
    PrefsManager::setLevelBestTime(0, 10);
    rebuild();
    startLevel();
    lc().levelsStar = 2;
    seconds(20.0f);
    shootBody("Levels/Sheriff/L1/Wave0/Enemy0_0", 2000);
    seconds(1.6f);
    EXPECT_EQ(PrefsManager::getLevelsStars(0), 3);
    EXPECT_EQ(PrefsManager::getLevelBestTime(0), 10);
    EXPECT_TRUE(hud().playerLevelStar[1]->activeSelf());
    EXPECT_FALSE(hud().playerLevelStar[2]->activeSelf());
}

// No best time is stored beforehand, so the first win must write one, and it must be the same 21
// that the screen shows.
TEST_F(ResultTest, TheFirstBestTimeIsTheTimeUsed) {
    load(cashLevel());
    startLevel();
    seconds(20.0f);
    shootBody("Levels/Sheriff/L1/Wave0/Enemy0_0", 2000);
    seconds(1.6f);
    EXPECT_EQ(hud().usedTimeText.text, "21 sec");
    EXPECT_EQ(PrefsManager::getLevelBestTime(0), 21);
}

}  // namespace
