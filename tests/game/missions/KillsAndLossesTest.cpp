/*
 * Plays one-level campaigns through to a win, a loss or a revive. The tests build JSON with
 * level(), load and start it through the fixture, then cause hits, deaths, pick-ups or trigger
 * contacts by direct calls. They let simulated time run where the game reacts late, and read the
 * outcome from the level controller, the player, the HUD, logged events and stored preferences.
 * Actors are found by scene path, and the path holds the wave and the actor's place in it, so
 * reordering actors in the JSON breaks the lookups.
 */
#include "MissionFixture.h"

#include "game/missions/BossInTrouble.h"
#include "game/missions/CashregisterPickup.h"
#include "game/missions/InvisiblePlayer.h"
#include "platform/engine/core/Contact.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/DeathVolume.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/WeaponSet.h"

#include <fmt/format.h>

namespace {

// A sight range of 1 with enemies placed 40 m or more away keeps them from firing, so hit points
// and timing depend on what the test itself does.
const char* kQuiet = R"("viewRange": 1)";

// Builds a single level named L1 with the player at the origin. Both waves and extra are pasted in
// as raw JSON: waves is a comma-separated list of wave objects, while extra holds whole members
// and must end in a comma, because "waves" follows it directly.
std::string level(const std::string& waves, const std::string& extra = "", const char* mode = "TimeTrial",
                  int levelsTime = 120) {
    // The limit is written for TimeTrial alone, since the loader rejects levelsTime in a FreeTime
    // level. Wrapping mode in std::string makes == compare the text and not two pointers.
    std::string limit = std::string(mode) == "TimeTrial" ? fmt::format(R"("levelsTime": {},)", levelsTime) : "";
    return campaign(fmt::format(R"({{"name": "L1", "mode": "{}", {} "timeFor3Star": 60, "timeFor2Star": 30,
        "playerStart": [0, 0, 0], {} "waves": [{}]}})",
                                mode, limit, extra, waves));
}

// The two numbers are the wave index and the actor's index within that wave, both from zero. An
// actor listed second in the first wave therefore ends in 0_1, whatever its type.
const std::string kEnemy0 = "Levels/Sheriff/L1/Wave0/Enemy0_0";

// Only the other object is filled in, which is enough for the trigger handlers called here by hand
// without a physics contact.
rm::Contact touching(rm::GameObject* o) {
    rm::Contact c;
    c.other = o;
    return c;
}

class KillsTest : public MissionTest {};

// Three friendlies stand in the wave but levelsFriendly counts two. The first two deaths take the
// count 2, 1, 0 and the stars 3, 2, 1; the third finds the count at zero and leaves both alone.
TEST_F(KillsTest, FriendlyDeathsCostAStarWhileFriendliesAreCounted) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "levelsFriendly": 2, "actors": [
        {{"type": "enemy", "position": [0, 0, 40], {0}}},
        {{"type": "friendly", "position": [5, 0, 0], {0}}}, {{"type": "friendly", "position": [8, 0, 0], {0}}},
        {{"type": "friendly", "position": [11, 0, 0], {0}}}]}})",
                           kQuiet)));
    startLevel();
    EXPECT_EQ(lc().levelsFriendly, 2);
    shootBody("Levels/Sheriff/L1/Wave0/Friendly0_1", 200);
    EXPECT_EQ(lc().levelsFriendly, 1);
    EXPECT_EQ(lc().levelsStar, 2);
    EXPECT_EQ(lc().wavesEnemy, 1);  // a friendly is no enemy of the wave
    shootBody("Levels/Sheriff/L1/Wave0/Friendly0_2", 200);
    EXPECT_EQ(lc().levelsStar, 1);
    shootBody("Levels/Sheriff/L1/Wave0/Friendly0_3", 200);
    EXPECT_EQ(lc().levelsFriendly, 0);
    EXPECT_EQ(lc().levelsStar, 1);  // none left to count: no further cost
}

TEST_F(KillsTest, TwoHeadHitsCountTwoHeadshotsEvenWhenTheFirstKills) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}},
        {{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 50], {}}}]}})",
                           kQuiet, kQuiet)));
    startLevel();
    // Full health is 100 and the head doubles the damage, so 60 becomes 120 and kills. The next
    // hit lands on a dead enemy and must still raise the headshot count without counting a second
    // death.
    shootHead(kEnemy0, 60);  // x2 on the head: dead at once
    EXPECT_TRUE(obj(kEnemy0)->getComponent<rm::CharacterDamage>()->isDead());
    shootHead(kEnemy0, 60);
    EXPECT_EQ(lc().levelsHeadshot, 2);
    // Wave 1 is now running, and its own single enemy is the 1 read below. A death counted twice
    // would have brought that to 0.
    EXPECT_EQ(lc().levelsWave, 1);  // the death counted once
    EXPECT_EQ(lc().wavesEnemy, 1);
    EXPECT_TRUE(hud().headShotEffect->activeSelf());
    // The counter's text is refreshed by the frame update, so one step has to run before it can be
    // read.
    t.step();
    EXPECT_EQ(hud().hudHeadshotText.text, "2");
}

TEST_F(KillsTest, AHeadHitByAnotherAttackerIsNoHeadshot) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}})", kQuiet)));
    startLevel();
    // With no attacker and the flag false, the hit takes the plain 30 from 100 hit points; a
    // doubled hit would leave 40.
    obj(kEnemy0 + "/Head")->getComponent<rm::BodyPartDamage>()->hit(30, nullptr, false);
    EXPECT_EQ(lc().levelsHeadshot, 0);
    EXPECT_FLOAT_EQ(obj(kEnemy0)->getComponent<rm::CharacterDamage>()->hitPoints, 70.0f);  // unmultiplied
}

struct CivilianCase {
    int layer;
};
class CivilianTest : public MissionTest, public ::testing::WithParamInterface<int> {
    // Makes the fixture a concrete class. The class that TEST_P generates overrides this with the
    // real test body.
    void TestBody() override {}
};

TEST_P(CivilianTest, ShootingACivilianEndsTheLevelAtOnceEvenInTheLastWave) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}},
        {{"type": "civilian", "position": [4, 0, 10], "layer": {}}}]}})",
                           kQuiet, GetParam())));
    startLevel();
    // Ten points are enough: the hit itself ends the level, with no time step in between, although
    // the wave's enemy is still alive.
    shoot(obj("Levels/Sheriff/L1/Wave0/Civilian0_1"), 10);
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(hud().gameOverMessage.text, "Dont kill your own brothers");
    EXPECT_TRUE(hud().gameOverDialog->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Layers, CivilianTest, ::testing::Values(0, 1));

class HostageTest : public MissionTest {};

// The hostage scene supplies the one kill that wave 0 asks for. The quiet enemy in wave 1 keeps
// the level from being won when the captor dies, so the tests can watch what happens afterwards.
std::string hostageLevel(bool lady) {
    return level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "hostage", "position": [0, 0, 20], "lady": {}}}]}},
        {{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 50], {}}}]}})",
                             lady ? "true" : "false", kQuiet));
}
const std::string kHostage = "Levels/Sheriff/L1/Wave0/Hostage0_0";

TEST_F(HostageTest, KillingTheCaptorInTimeSavesTheBossAndAdvancesTheWave) {
    load(hostageLevel(false));
    startLevel();
    seconds(10.0f);
    shoot(obj(kHostage + "/Scene/Captor"), 30);
    EXPECT_EQ(lc().wavesEnemy, 1);
    EXPECT_EQ(lc().levelsWave, 1);  // the hostage-taker was the wave's last enemy
    EXPECT_TRUE(obj("Levels/Sheriff/L1/Wave1")->activeSelf());
    // A second shot at the body counts nothing.
    shoot(obj(kHostage + "/Scene/Captor"), 30);
    EXPECT_EQ(lc().wavesEnemy, 1);
    // Runs to 40 s in total, far past the moment of about 18.3 s at which an unrescued boss loses
    // the level, so a timer left running would show up here.
    seconds(30.0f);
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_EQ(hud().gameOverMessage.text, "");
    EXPECT_EQ(t->find(kHostage), nullptr);  // the captor's scene is cleared away after 5 s
}

TEST_F(HostageTest, AMissedRescueLosesTheLevel) {
    load(hostageLevel(false));
    startLevel();
    // Brackets the loss between 18.2 s and 18.4 s after the start. Changing the captor's delays
    // moves this window, and both waits must then move with it.
    seconds(15.0f + 3.2f);
    EXPECT_FALSE(LevelsController::isGameOver);
    seconds(0.2f);
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(hud().gameOverMessage.text, "Be Quick, Save Your Boss First!");
}

TEST_F(HostageTest, TheLadyIsExecutedLaterAndTheLossFollowsTheMessage) {
    load(hostageLevel(true));
    startLevel();
    // The lady has 3 s more than the boss. Her message is up by 21.4 s, while the game over comes
    // later, by 23.1 s, so the two are checked apart.
    seconds(18.0f + 3.4f);
    EXPECT_EQ(hud().gameOverMessage.text, "Be Quick, Save Innocent Civilians First!");
    EXPECT_FALSE(LevelsController::isGameOver);
    seconds(1.7f);
    EXPECT_TRUE(LevelsController::isGameOver);
}

TEST_F(HostageTest, ALadyRescuedInTimeIsNoLoss) {
    load(hostageLevel(true));
    startLevel();
    // Later than the boss's 15 s but before the lady's 18 s, so the rescue succeeds only with her
    // longer delay.
    seconds(16.0f);
    shoot(obj(kHostage + "/Scene/Captor"), 30);
    seconds(30.0f);
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_EQ(hud().gameOverMessage.text, "");
}

TEST_F(HostageTest, WalkingIntoTheSceneMakesTheCaptorFireSoon) {
    load(hostageLevel(false));
    startLevel();
    seconds(1.0f);
    // Entering the scene at 1 s brings the loss forward: it must have happened by 6.4 s instead of
    // about 18.3 s.
    obj(kHostage + "/Scene")->getComponent<BossInTrouble>()->onTriggerEnter(touching(m.playerObject));
    seconds(2.0f + 3.4f);
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(hud().gameOverMessage.text, "Be Quick, Save Your Boss First!");
}

TEST_F(KillsTest, ACashRegisterCountsLikeAnEnemy) {
    load(level(fmt::format(R"({{"levelsEnemy": 2, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}},
        {{"type": "cashRegister", "position": [2, 1, 2]}}]}})",
                           kQuiet)));
    startLevel();
    shootBody(kEnemy0, 500);
    // The pick-up message supplies the second of the two kills the wave asks for and so completes
    // the level. The object itself is gone only after the next step.
    obj("Levels/Sheriff/L1/Wave0/CashRegister0_1")->sendMessage("PickUpItem");
    EXPECT_TRUE(LevelsController::isLevelComplete);
    t.step();
    EXPECT_EQ(t->find("Levels/Sheriff/L1/Wave0/CashRegister0_1"), nullptr);
}

class LossTest : public MissionTest {};

TEST_F(LossTest, ThePlayersDeathLosesTheLevelAndLogsIt) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}})", kQuiet)));
    startLevel();
    player().applyDamage(150);
    EXPECT_TRUE(player().isDead());
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_FALSE(m.playerObject->getComponent<rm::FpsInput>()->enabled());
    EXPECT_FALSE(m.playerObject->getComponent<rm::WeaponSet>()->enabled());
    // The loss is flagged at once, but its message and the fall of the view to the ground take a
    // moment.
    seconds(0.6f);
    EXPECT_EQ(hud().gameOverMessage.text, "Next Time Be Careful!");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "Level_Failed_Sherrif_0");
    EXPECT_LT(player().viewObject()->transform().localPosition().y, 0.5f);  // the view is on the ground
}

// Killing the only enemy wins first. The single logged event shows that the later death adds no
// failure after the completion.
TEST_F(LossTest, ADeathAfterTheWinIsNoLoss) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}})", kQuiet)));
    startLevel();
    shootBody(kEnemy0, 500);
    player().applyDamage(150);
    seconds(2.0f);
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_TRUE(events.size() == 1u && events[0] == "Level_Complete_Sherrif_0");
}

TEST_F(LossTest, AFallSaysWhereThePlayerFellThenTheDeathMessage) {
    for (const auto& [train, says] : {std::pair{true, "you fell from Train"}, std::pair{false, "You fell off the edge"}}) {
        // The volume belongs to the level and not to a wave, so its path has no wave part and its
        // name carries one index. The whole level is loaded again for each of the two messages.
        load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}})", kQuiet),
                   fmt::format(R"("TrainLevel": {}, "actors": [{{"type": "deathVolume", "position": [0, -5, 0], "size": [50, 1, 50]}}],)",
                               train)));
        startLevel();
        // An invulnerable player must still die in the volume, so the fall cannot go through the
        // ordinary damage check.
        player().invulnerable = true;
        obj("Levels/Sheriff/L1/DeathVolume0")->getComponent<rm::DeathVolume>()->onTriggerEnter(touching(m.playerObject));
        EXPECT_TRUE(player().isDead());
        EXPECT_EQ(hud().gameOverMessage.text, says);
        seconds(0.6f);
        EXPECT_EQ(hud().gameOverMessage.text, "Next Time Be Careful!");
        EXPECT_TRUE(LevelsController::isGameOver);
    }
}

class ReviveTest : public MissionTest {};

TEST_F(ReviveTest, ARevivedCountDownRestartsInFullAndTheResultCountsTheTimeBefore) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}})", kQuiet)));
    installAdManager();
    startLevel();
    // 120 - 30 = 90 seconds are used up at this point, the figure the revive has to remember.
    stepUntil([&] { return lc().levelsTime == 30; });
    player().applyDamage(200);
    seconds(3.0f);
    EXPECT_EQ(lc().levelsTime, 30);  // the chain ended with the loss
    // Cleared by hand so that the 1 expected after the revive can be told apart from stars left
    // over.
    lc().levelsStar = 0;
    hud().Revive();
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_FALSE(hud().gameOverDialog->activeSelf());
    EXPECT_FLOAT_EQ(player().hitPoints(), 80.0f);
    EXPECT_FALSE(player().isDead());
    EXPECT_TRUE(m.playerObject->getComponent<rm::FpsInput>()->enabled());
    EXPECT_TRUE(m.playerObject->getComponent<rm::FpsLook>()->enabled());
    EXPECT_TRUE(m.playerObject->getComponent<rm::WeaponSet>()->enabled());
    EXPECT_EQ(lc().levelsStar, 1);
    EXPECT_EQ(hud().timeUsedBeforeVideo, 90);
    // The countdown restarts from 120 and takes its first tick at once, hence 119.
    EXPECT_EQ(lc().levelsTime, 119);
    EXPECT_EQ(t->time().timeScale(), 1.0f);
    // 120 - 70 = 50 seconds of the second run plus the 90 from before give the 140 shown and
    // stored.
    stepUntil([&] { return lc().levelsTime == 70; });
    shootBody(kEnemy0, 500);
    seconds(1.6f);
    EXPECT_EQ(hud().usedTimeText.text, "140 sec");
    EXPECT_EQ(PrefsManager::getLevelBestTime(0), 140);
    EXPECT_EQ(PrefsManager::getLevelsStars(0), 1);
}

TEST_F(ReviveTest, TheHealthBarLosesSegmentsAndTheReviveGivesThemBack) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}})", kQuiet)));
    installAdManager();
    startLevel();
    // Segment 1 is the top one and is stored last: seg(1) reads index 4 and seg(5) reads index 0.
    auto seg = [&](int k) { return hud().playerHealthImage[size_t(5 - k)]; };
    player().applyDamage(5);
    t.step();
    // Segments are not plain fifths of the health: 95 hit points already leave the top one half
    // full, and 50 switch off three of the five.
    EXPECT_FLOAT_EQ(seg(1).fillAmount, 0.5f);
    EXPECT_TRUE(seg(1).drawn);
    player().applyDamage(45);  // 50 left: the top three are off
    t.step();
    EXPECT_FALSE(seg(1).drawn);
    EXPECT_FALSE(seg(2).drawn);
    EXPECT_FALSE(seg(3).drawn);
    EXPECT_TRUE(seg(4).drawn);
    player().applyDamage(60);
    t.step();
    EXPECT_FALSE(seg(5).drawn);
    hud().Revive();
    t.step();
    // The revive gives 80 hit points, not 100, so the top segment stays off while the other four
    // return.
    EXPECT_FALSE(seg(1).drawn);
    for (int k = 2; k <= 5; ++k) EXPECT_TRUE(seg(k).drawn) << k;
    EXPECT_FLOAT_EQ(seg(5).fillAmount, 1.0f);
}

TEST_F(ReviveTest, ACountUpReviveContinuesTheCount) {
    load(level(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], {}}}]}})", kQuiet),
               "", "FreeTime"));
    installAdManager();
    startLevel();
    seconds(10.0f);
    player().applyDamage(200);
    seconds(2.0f);
    int frozen = lc().levelsTime;
    hud().Revive();
    // As with the countdown, the restarted count ticks at once, so five more seconds end at 6
    // above the frozen value.
    EXPECT_EQ(lc().levelsTime, frozen + 1);
    seconds(5.0f);
    EXPECT_EQ(lc().levelsTime, frozen + 6);
}

}  // namespace

namespace {

class CoverTest : public MissionTest {};

// An enemy 12 m ahead, facing the player, slow to react.
std::string watchfulLevel() {
    return level(R"({"levelsEnemy": 1, "actors": [
        {"type": "enemy", "position": [0, 0, 12], "yaw": 180, "reactionTime": 1.0, "accuracy": 1.0}]})",
                 R"("actors": [{"type": "cover", "position": [0, 1, 0], "size": [2, 2, 2]}],)");
}

TEST_F(CoverTest, ACoverZoneHidesThePlayerFromAnEnemyAboutToShoot) {
    load(watchfulLevel());
    startLevel();
    auto* ai = obj(kEnemy0)->getComponent<rm::EnemyAI>();
    // Inside the reaction time of 1 s: the enemy has noticed the player but has not fired yet. A
    // longer wait would let a shot out before the cover is entered.
    seconds(0.6f);
    ASSERT_EQ(ai->state(), rm::EnemyAI::State::Alert);  // seen, about to fire
    ASSERT_EQ(ai->shotsFired(), 0);
    auto* zone = obj("Levels/Sheriff/L1/Cover0")->getComponent<InvisiblePlayer>();
    zone->onTriggerEnter(touching(m.playerObject));
    seconds(3.0f);
    EXPECT_EQ(ai->shotsFired(), 0);
    EXPECT_FLOAT_EQ(player().hitPoints(), 100.0f);
    // Out of cover the enemy opens up again.
    zone->onTriggerExit(touching(m.playerObject));
    seconds(2.0f);
    EXPECT_GT(ai->shotsFired(), 0);
    EXPECT_LT(player().hitPoints(), 100.0f);
}

// The control for the test above: same level, same 3.6 s in total, but no trigger call, so the
// shots missing there are due to the cover.
TEST_F(CoverTest, WithoutCoverTheSameEnemyShoots) {
    load(watchfulLevel());
    startLevel();
    seconds(3.6f);
    EXPECT_GT(obj(kEnemy0)->getComponent<rm::EnemyAI>()->shotsFired(), 0);
}

TEST_F(CoverTest, DisablingTheZoneUncoversThePlayer) {
    load(watchfulLevel());
    startLevel();
    auto* zone = obj("Levels/Sheriff/L1/Cover0")->getComponent<InvisiblePlayer>();
    zone->onTriggerStay(touching(m.playerObject));
    EXPECT_TRUE(player().invisible);
    // No exit contact is sent here, so the zone itself must take back the flag when it is
    // disabled, or the player would stay hidden.
    zone->setEnabled(false);
    EXPECT_FALSE(player().invisible);
}

}  // namespace

namespace {

class MobileEnemyTest : public MissionTest {};

TEST_F(MobileEnemyTest, AMobileEnemyOfAWalkingLevelClosesInAndFights) {
    // The view range of 40 reaches the player from 30 m, unlike the quiet enemies. Within 6 s the
    // enemy must cover more than half of that distance and score at least one hit.
    load(level(R"({"levelsEnemy": 1, "actors": [
        {"type": "enemy", "position": [0, 0, 30], "yaw": 180, "mobile": true, "accuracy": 0.5, "viewRange": 40}]})"));
    startLevel();
    seconds(6.0f);
    rm::GameObject* e = obj(kEnemy0);
    EXPECT_LT(e->transform().position().z, 15.0f);
    EXPECT_GT(e->getComponent<rm::EnemyAI>()->shotsFired(), 0);
    EXPECT_LT(player().hitPoints(), 100.0f);
}

}  // namespace
