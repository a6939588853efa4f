/*
 * Runs the level timer down and up and checks the stars lost, the end of the level and the effect
 * of a pause. Each test loads a one-enemy level, taps start, then steps the headless engine and
 * reads the controller and the HUD. The tap itself runs the first tick, so a countdown from 60
 * reads 59 before any more time passes.
 */
#include "MissionFixture.h"

#include <fmt/format.h>

namespace {

std::string timedLevel(const char* mode, int levelsTime, int t3, int t2) {
    // A FreeTime level leaves the field out, so levelsTime has no effect there.
    std::string limit = std::string(mode) == "TimeTrial" ? fmt::format(R"("levelsTime": {},)", levelsTime) : "";
    // The lone enemy stands 40 units off with a viewRange of 1 and is never shot, so only the
    // timer can end the level.
    return campaign(fmt::format(R"({{"name": "L1", "mode": "{}", {} "timeFor3Star": {}, "timeFor2Star": {},
        "playerStart": [0, 0, 0], "waves": [{{"levelsEnemy": 1, "actors": [
          {{"type": "enemy", "position": [0, 0, 40], "viewRange": 1}}]}}]}})",
                                mode, limit, t3, t2));
}

// Records the stars seen at each timer value over a run.
std::map<int, int> starsByTime(MissionTest& f, float seconds) {
    std::map<int, int> seen;
    for (int i = 0; i < int(seconds / f.t.dt()); ++i) {
        f.t.step();
        // Later frames overwrite earlier ones: each timer value keeps the stars of its last frame.
        seen[f.lc().levelsTime] = f.lc().levelsStar;
    }
    return seen;
}

class LevelTimerTest : public MissionTest {};

TEST_F(LevelTimerTest, CountDownLosesAStarAtEachThresholdAndEndsAtZero) {
    load(timedLevel("TimeTrial", 60, 40, 20));
    startLevel();
    EXPECT_EQ(lc().levelsTime, 59);  // the first tick runs at the tap
    // The timer reaches 0 after 59 s; the extra half second stops short of the tick that ends the
    // game.
    auto seen = starsByTime(*this, 59.5f);
    EXPECT_EQ(seen.at(40), 3);
    EXPECT_EQ(seen.at(39), 2);
    EXPECT_EQ(seen.at(20), 2);
    EXPECT_EQ(seen.at(19), 1);
    EXPECT_EQ(seen.at(0), 1);
    EXPECT_FALSE(LevelsController::isGameOver);
    seconds(1.0f);
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(hud().gameOverMessage.text, "You Need To Be More Fast");
    EXPECT_TRUE(hud().gameOverDialog->activeSelf());
    // The chain has ended: no tick is pending any more.
    EXPECT_FALSE(lc().isInvoking("levelsCountDownTime"));
}

TEST_F(LevelTimerTest, CountUpRunsWithoutLimitAndLosesStarsOnTheWay) {
    load(timedLevel("FreeTime", 0, 10, 20));
    startLevel();
    auto seen = starsByTime(*this, 150.0f);
    EXPECT_EQ(seen.at(10), 3);
    EXPECT_EQ(seen.at(11), 2);
    EXPECT_EQ(seen.at(21), 1);
    EXPECT_GE(lc().levelsTime, 150);
    EXPECT_FALSE(LevelsController::isGameOver);
    t.step();  // the HUD draws what the timer said by the end of the last frame
    EXPECT_EQ(hud().hudTimeText.text, std::to_string(lc().levelsTime));
}

TEST_F(LevelTimerTest, EqualThresholdsOnlyCostOneStar) {
    load(timedLevel("TimeTrial", 30, 10, 10));
    startLevel();
    // The step from 10 to 9 passes both thresholds at once.
    seconds(29.5f);
    EXPECT_EQ(lc().levelsTime, 0);
    EXPECT_EQ(lc().levelsStar, 2);
}

TEST_F(LevelTimerTest, AZeroLengthLevelEndsAtTheFirstTick) {
    load(timedLevel("TimeTrial", 0, 0, 0));
    startLevel();
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(hud().gameOverMessage.text, "You Need To Be More Fast");
    EXPECT_EQ(lc().levelsStar, 3);
}

TEST_F(LevelTimerTest, TheStartDialogFreezesTheGameUntilStartIsTapped) {
    load(timedLevel("TimeTrial", 60, 40, 20));
    t.step();
    EXPECT_TRUE(hud().levelsStartDialog->activeSelf());
    seconds(2.6f);
    EXPECT_EQ(t->time().timeScale(), 0.0f);
    hud().OnCLickLevelStart();
    EXPECT_EQ(t->time().timeScale(), 1.0f);
    EXPECT_FALSE(hud().levelsStartDialog->activeSelf());
    seconds(5.0f);
    // 60, less the tick at the tap, less 5 s: the wait behind the dialog cost nothing.
    EXPECT_EQ(lc().levelsTime, 54);
    // Pause stops the chain; resume goes on from where it stood.
    hud().OnCLickPause();
    seconds(5.0f);
    EXPECT_EQ(lc().levelsTime, 54);
    hud().OnCLickUnPause();
    seconds(2.0f);
    EXPECT_EQ(lc().levelsTime, 52);
}

}  // namespace
