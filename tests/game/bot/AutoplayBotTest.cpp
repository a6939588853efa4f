#include "game/bot/BotFixture.h"
#include "game/bot/AutoplayResult.h"
#include "game/missions/LevelsController.h"
#include "game/missions/UIController.h"
#include "game/player/WeaponSlots.h"
#include "platform/engine/core/Ref.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsMotor.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponSet.h"

#include <fmt/format.h>

#include <cmath>

namespace {

const char* kEnemyAhead = R"({"levelsEnemy": 1, "actors": [
    {"type": "enemy", "name": "Outlaw", "position": [0, 0, 15], "yaw": 180, "accuracy": 0.0}]})";

TEST_F(BotTest, TapsStartShootsTheEnemyAndReportsTheWin) {
    load(kEnemyAhead);
    playFor(30.0f);
    ASSERT_TRUE(bot->result());
    EXPECT_TRUE(bot->result()->won);
    EXPECT_TRUE(LevelsController::isLevelComplete);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("autoplay: won cause=cleared campaign=sheriff level=1 ", 0), 0u) << lines[0];
    EXPECT_GE(bot->shotsFired(), 1);
}

// A tough one close by, harmless, more than the rifle's belt can kill: the
// bot fires the rifle dry, then finishes him with the sidearm.
TEST_F(BotTest, SwitchesToTheSidearmWhenTheRifleIsDry) {
    levelsTime = 200;
    load(R"({"levelsEnemy": 1, "actors": [{"type": "enemy", "name": "Outlaw", "position": [0, 0, 4], "yaw": 180,
             "accuracy": 0.0, "hitPoints": 4000, "headMultiplier": 1.0}]})");
    t.step();
    auto* set = t->findObjectOfType<rm::FpsPlayer>()->gameObject().getComponent<rm::WeaponSet>();
    rm::FpsWeapon* rifle = set->weaponAt(WeaponSlots::storedPrimary());
    rm::FpsWeapon* sidearm = set->weaponAt(WeaponSlots::storedSecondary());
    ASSERT_TRUE(rifle && sidearm);
    const int full = sidearm->clip() + sidearm->reserve();
    playFor(180.0f);
    ASSERT_TRUE(bot->result());
    EXPECT_TRUE(bot->result()->won) << lines.at(0);
    EXPECT_EQ(rifle->clip() + rifle->reserve(), 0);
    EXPECT_EQ(set->currentWeapon(), sidearm);
    EXPECT_LT(sidearm->clip() + sidearm->reserve(), full);
}

// Both guns dry against a harmless giant: the bot walks to the box by the
// wall, uses it (the use key, as a player), and fires the new rounds.
TEST_F(BotTest, FetchesTheAmmunitionBoxWhenItsGunsAreDry) {
    levelsTime = 400;
    AutoplaySettings::giveUpSeconds = 390.0f;
    controlType = "walkable";
    load(R"({"levelsEnemy": 1, "actors": [{"type": "enemy", "name": "Outlaw", "position": [0, 0, 6], "yaw": 180,
             "accuracy": 0.0, "hitPoints": 40000, "headMultiplier": 1.0}]})",
         "", R"(, "actors": [{"type": "ammoBox", "name": "Box", "position": [5, 0.25, -3]}])");
    t.step();
    auto* set = t->findObjectOfType<rm::FpsPlayer>()->gameObject().getComponent<rm::WeaponSet>();
    rm::Ref<rm::GameObject> box(t->find("Levels/Sheriff/L1/Box"));
    ASSERT_TRUE(box);
    for (int i = 0; i < int(300.0f / t.dt()) && box && !bot->result(); ++i) t.step();
    ASSERT_FALSE(box) << "never fetched the box";
    EXPECT_EQ(bot->boxesUsed(), 1);
    // Took it dry, and has rounds again to fight on with.
    rm::FpsWeapon* w = set->currentWeapon();
    ASSERT_TRUE(w);
    EXPECT_GT(w->clip() + w->reserve(), 0);
    const int shots = bot->shotsFired();
    playFor(15.0f);
    EXPECT_GT(bot->shotsFired(), shots);
}

// A walking level with one outlaw who hits, of `hitPoints`, 18 m ahead,
// and a cover zone two steps aside; the bot's player.
class CoverBotTest : public BotTest {
protected:
    rm::FpsPlayer* coverDuel(int hitPoints) {
        levelsTime = 200;
        controlType = "walkable";
        load(fmt::format(R"({{"levelsEnemy": 1, "actors": [{{"type": "enemy", "name": "Outlaw", "position": [0, 0, 18],
                 "yaw": 180, "accuracy": 0.3, "damage": 0.5, "reactionTime": 0.3, "hitPoints": {},
                 "headMultiplier": 1.0}}]}})",
                             hitPoints),
             "", R"(, "actors": [{"type": "cover", "position": [3, 1, -1], "size": [2, 2, 2]}])");
        return t->findObjectOfType<rm::FpsPlayer>();
    }
};

// An outlaw who hits, and a cover zone two steps aside: each reload the bot
// goes into it (the gang cannot see it there), and comes out again to fight.
TEST_F(CoverBotTest, TakesCoverInTheZoneWhileReloadingAndComesOut) {
    rm::FpsPlayer* p = coverDuel(800);
    auto* set = p->gameObject().getComponent<rm::WeaponSet>();
    int hiddenReloading = 0, outFiring = 0;
    for (int i = 0; i < int(120.0f / t.dt()) && !bot->result(); ++i) {
        const int shots = bot->shotsFired();
        t.step();
        rm::FpsWeapon* w = set->currentWeapon();
        if (w && w->reloading() && p->invisible) ++hiddenReloading;
        if (bot->shotsFired() > shots && !p->invisible) ++outFiring;
    }
    ASSERT_TRUE(bot->result());
    EXPECT_TRUE(bot->result()->won) << lines.at(0);
    EXPECT_GE(bot->coverTaken(), 2);
    EXPECT_GT(hiddenReloading, 0) << "reloaded in the open";
    // Every shot it fired came from outside the zone.
    EXPECT_EQ(outFiring, bot->shotsFired());
}

// Hurt, and hit again: the bot ducks into the zone though its gun is loaded,
// and after a moment comes back out to fight.
TEST_F(CoverBotTest, GoesToCoverWhenHitWhileHurt) {
    rm::FpsPlayer* p = coverDuel(600);
    auto* set = p->gameObject().getComponent<rm::WeaponSet>();
    t.step();
    p->setHitPoints(50.0f);
    // Going into the zone with rounds in the clip: a reload did not send it.
    int duckedLoaded = 0;
    bool wasHidden = false;
    for (int i = 0; i < int(120.0f / t.dt()) && !bot->result(); ++i) {
        t.step();
        rm::FpsWeapon* w = set->currentWeapon();
        if (p->invisible && !wasHidden && w && !w->reloading() && w->clip() > 0) ++duckedLoaded;
        wasHidden = p->invisible;
    }
    ASSERT_TRUE(bot->result());
    EXPECT_TRUE(bot->result()->won) << lines.at(0);
    EXPECT_GT(duckedLoaded, 0) << "never ducked with a loaded gun";
}

// No cover zone, but a low wall in front: reloading under fire, the bot
// drops behind it where the gang has no line on it.
TEST_F(BotTest, CrouchesBehindTheMapsCoverWhileReloading) {
    levelsTime = 200;
    load(R"({"levelsEnemy": 1, "actors": [{"type": "enemy", "name": "Outlaw", "position": [0, 0, 16], "yaw": 180,
             "accuracy": 0.3, "damage": 0.5, "reactionTime": 0.3, "hitPoints": 1500, "headMultiplier": 1.0}]})",
         R"({"name": "Crates", "role": "cover", "position": [0, 0, 1.5], "size": [4, 1.2, 0.6], "material": "sand"})");
    rm::FpsPlayer* p = t->findObjectOfType<rm::FpsPlayer>();
    auto* set = p->gameObject().getComponent<rm::WeaponSet>();
    auto* motor = p->gameObject().getComponent<rm::FpsMotor>();
    int downReloading = 0, seenDown = 0;
    for (int i = 0; i < int(120.0f / t.dt()) && !bot->result(); ++i) {
        t.step();
        rm::FpsWeapon* w = set->currentWeapon();
        if (!w || !w->reloading() || !motor->crouching()) continue;
        ++downReloading;
        if (auto* ai = t->find("Levels/Sheriff/L1/Wave0/Outlaw")->getComponent<rm::EnemyAI>(); ai->canSee(p->gameObject())) ++seenDown;
    }
    ASSERT_TRUE(bot->result());
    EXPECT_TRUE(bot->result()->won) << lines.at(0);
    EXPECT_GT(downReloading, 0) << "reloaded standing";
    EXPECT_LT(seenDown, downReloading / 4) << "crouched where the outlaw could still see it";
}

TEST_F(BotTest, DoesNotReadEnemiesThroughWalls) {
    AutoplaySettings::giveUpSeconds = 20.0f;
    // A wall between the player and the only enemy, who cannot see the player either.
    load(kEnemyAhead, R"({"name": "Wall", "role": "building", "position": [0, 0, 7], "size": [12, 4, 1], "material": "sand"})");
    playFor(40.0f);
    ASSERT_TRUE(bot->result());
    EXPECT_FALSE(bot->result()->won);
    EXPECT_EQ(bot->result()->cause, "gaveup");
    EXPECT_EQ(bot->shotsFired(), 0);
    EXPECT_FALSE(t->find("Levels/Sheriff/L1/Wave0/Outlaw")->getComponent<rm::CharacterDamage>()->isDead());
}

// Somebody the bot must not hit stands in the line to the only enemy: it
// holds fire, strafes to a clear line and wins without hitting them.
struct BlockerCase {
    const char* name;
    const char* actor;   // JSON of who stands in the way
    const char* extra;   // counts the level keeps of them
};

void PrintTo(const BlockerCase& c, std::ostream* os) { *os << c.name; }

class BotBlockedTest : public BotTest, public testing::WithParamInterface<BlockerCase> {};

TEST_P(BotBlockedTest, StepsAsideToAClearLineAndWins) {
    AutoplaySettings::giveUpSeconds = 25.0f;
    load(fmt::format(R"({{"levelsEnemy": 1{}, "actors": [
        {{"type": "enemy", "name": "Outlaw", "position": [0, 0, 20], "yaw": 180, "accuracy": 0.0}}, {}]}})",
                     GetParam().extra, GetParam().actor));
    rm::FpsPlayer* p = t->findObjectOfType<rm::FpsPlayer>();
    ASSERT_TRUE(p);
    const rm::Vec3 start = p->transform().position();
    for (int i = 0; i < int(20.0f / t.dt()) && bot->shotsFired() == 0 && !bot->result(); ++i) t.step();
    ASSERT_GE(bot->shotsFired(), 1) << "stood behind them and never fired";
    const rm::Vec3 at = p->transform().position();
    EXPECT_GT(std::hypot(at.x - start.x, at.z - start.z), 0.5f) << "fired without stepping out of the line";
    playFor(25.0f);
    ASSERT_TRUE(bot->result());
    EXPECT_TRUE(bot->result()->won) << lines.at(0);
    EXPECT_EQ(bot->result()->cause, "cleared");
}

INSTANTIATE_TEST_SUITE_P(Blockers, BotBlockedTest,
                         testing::Values(BlockerCase{"Townsman", R"({"type": "civilian", "name": "Townsman", "position": [0.4, 0, 10], "layer": 1})", ""},
                                         BlockerCase{"Deputy", R"({"type": "friendly", "name": "Deputy", "position": [-0.3, 0, 10], "yaw": 0, "viewRange": 1})",
                                                     R"(, "levelsFriendly": 1)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotTest, NeverAimsAtFriendlies) {
    AutoplaySettings::giveUpSeconds = 10.0f;
    load(R"({"levelsEnemy": 1, "levelsFriendly": 1, "actors": [
        {"type": "friendly", "name": "Deputy", "position": [0, 0, 12], "yaw": 0, "viewRange": 1},
        {"type": "enemy", "name": "Hidden", "position": [0, 0, 50], "viewRange": 1}]})",
         R"({"name": "Wall", "role": "building", "position": [0, 0, 30], "size": [20, 4, 1], "material": "sand"})");
    playFor(20.0f);
    ASSERT_TRUE(bot->result());
    EXPECT_EQ(bot->shotsFired(), 0);
    EXPECT_FALSE(t->find("Levels/Sheriff/L1/Wave0/Deputy")->getComponent<rm::CharacterDamage>()->isDead());
}

TEST_F(BotTest, CanLoseToASharpshooter) {
    // The bot needs its reaction time; this enemy does not.
    load(R"({"levelsEnemy": 1, "actors": [{"type": "enemy", "name": "Ace", "position": [0, 0, 15], "yaw": 180,
             "accuracy": 1.0, "damage": 60, "reactionTime": 0.05, "hitPoints": 400}]})");
    playFor(40.0f);
    ASSERT_TRUE(bot->result());
    EXPECT_FALSE(bot->result()->won);
    EXPECT_EQ(bot->result()->cause, "died");
    EXPECT_TRUE(t->findObjectOfType<rm::FpsPlayer>()->isDead());
}

struct ExitCase {
    AutoplaySettings::Exit exit;
    const char* scene;
};

class BotExitTest : public BotTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(BotExitTest, LeavesTheResultScreenAsTold) {
    AutoplaySettings::exit = GetParam().exit;
    load(kEnemyAhead);
    playFor(30.0f);
    ASSERT_TRUE(bot->result() && bot->result()->won);
    // The result screen opens 1.5 s after the win; give the bot time to leave it.
    for (int i = 0; i < 500 && UIController::instence && UIController::instence->sceneRequested().empty(); ++i) t.step();
    EXPECT_EQ(UIController::instence ? UIController::instence->sceneRequested() : std::string("reloaded"),
              std::string(GetParam().scene));
}

std::string exitName(const testing::TestParamInfo<ExitCase>& i) {
    const char* names[] = {"Next", "Replay", "Home", "Quit"};
    return names[int(i.param.exit)];
}

// The test campaign has one level: "next" on its last level goes home.
INSTANTIATE_TEST_SUITE_P(Exits, BotExitTest,
                         testing::Values(ExitCase{AutoplaySettings::Exit::Replay, "Gameplay"},
                                         ExitCase{AutoplaySettings::Exit::Next, "Main"},
                                         ExitCase{AutoplaySettings::Exit::Home, "Main"},
                                         ExitCase{AutoplaySettings::Exit::Quit, ""}),
                         exitName);

TEST(AutoplayResultTest, NamesTheCauseOfEachGameOverMessage) {
    struct Case {
        const char* message;
        const char* cause;
    } cases[] = {{"You Need To Be More Fast", "time"},
                 {"Dont kill your own brothers", "civilian"},
                 {"Be Quick, Save Your Boss First!", "hostage"},
                 {"Be Quick, Save Innocent Civilians First!", "hostage"},
                 {"you fell from Train", "fell"},
                 {"Take 2 Enemy With Headshot", "headshots"},
                 {"Next Time Be Careful!", "died"},
                 {"", "died"}};
    for (const Case& c : cases) EXPECT_EQ(AutoplayResult::causeOf(c.message), c.cause) << c.message;
}

TEST(AutoplayResultTest, PrintsOneLine) {
    AutoplayResult r;
    r.won = true;
    r.cause = "cleared";
    r.campaign = "gangster";
    r.level = 2;
    r.seconds = 41;
    r.stars = 3;
    r.headshots = 4;
    r.cash = 900;
    r.totalCash = 1500;
    EXPECT_EQ(r.line(), "autoplay: won cause=cleared campaign=gangster level=2 time=41s stars=3 headshots=4 cash=+900 total=1500");
}

}  // namespace
