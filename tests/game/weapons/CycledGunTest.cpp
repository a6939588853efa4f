/*
 * Plays four hand-cycled guns through shots and reloads and checks that cartridges and empty cases
 * add up. A test arms one gun, calls ready(), writes currentammo and ammo directly, then taps or
 * holds a button and steps time until isreloading or the playing clip changes. The gun's own
 * counters run on for its whole life, so tests that reuse a gun compare against a reading taken
 * beforehand. The fixture's casesMade is shared in the same way and is zeroed where a test loops
 * over cases.
 */
#include "game/weapons/Kar98.h"
#include "game/weapons/RosterFixture.h"
#include "game/weapons/longRifle.h"
#include "game/weapons/springfield.h"
#include "game/weapons/trenchgun.h"

namespace {

// One reload: clip and reserve before, both after, and the cartridge passes expected. Rounds only
// move, so clip plus reserve is the same on both sides: 2 + 50 = 5 + 47. Ordinary and last passes
// are counted apart, so that row's three cartridges show as 2 and 1.
struct ClipReload {
    int clip, reserve;
    int clipAfter, reserveAfter;
    int passes, lastPasses;
};

TEST_F(RosterTest, Kar98LoadsAWholeClipWhenEmptyAndSingleCartridgesOtherwise) {
    const ClipReload cases[] = {
        {0, 50, 5, 45, 0, 0},  // the stripper clip at once
        {2, 50, 5, 47, 2, 1},  // three singles, the third with the last-cartridge clip
        {2, 1, 3, 0, 1, 0},    // the reserve runs out after one
    };
    rm::GameObject* stripper = nullptr;
    // The callback runs while the gun is being built and keeps the same object the gun gets as
    // clipShell, so the test can watch it being hidden and shown.
    Kar98& g = arm<Kar98>(5, [&](Kar98& k, rm::SceneBuild& b) { k.clipShell = stripper = part(b, "Clip"); });
    ready();
    for (const ClipReload& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " of 5, reserve " << c.reserve);
        casesMade = 0;
        // One gun plays all three rows, so only the growth of these counters belongs to the
        // current row.
        const int passes = g.cartridgePasses(), lastPasses = g.lastPasses();
        g.currentammo = c.clip;
        g.ammo = c.reserve;
        tap("Reload");
        ASSERT_TRUE(g.isreloading);
        EXPECT_FALSE(stripper->activeSelf());  // hidden for the first 30 % of the 1 s reload clip
        // 30 % of the 1 s clip is 0.3 s, so 0.32 s is just past the moment the stripper clip
        // appears.
        t.stepSeconds(0.32f);
        EXPECT_TRUE(stripper->activeSelf());
        ASSERT_TRUE(stepUntil([&] { return !g.isreloading; }, 4.0f));
        EXPECT_EQ(g.currentammo, c.clipAfter);
        EXPECT_EQ(g.ammo, c.reserveAfter);
        // The selector's figure follows the reserve, not the rounds in the clip.
        EXPECT_EQ(selector->currentAmmo(), c.reserveAfter);
        EXPECT_EQ(g.cartridgePasses() - passes, c.passes);
        EXPECT_EQ(g.lastPasses() - lastPasses, c.lastPasses);
        EXPECT_EQ(casesMade, c.clip == 0 ? 1 : 0);  // the emptying shot's case comes out with the clip
        EXPECT_TRUE(selector->canSwitch);
        EXPECT_TRUE(body->canclimb);
    }
}

// Three rounds fired with the button held give three shots but two bolts. The reload then starts
// with no tap on Reload, and that is what ends the loop.
TEST_F(RosterTest, Kar98WorksTheBoltAfterEveryShotButTheOneThatEmptiesIt) {
    Kar98& g = arm<Kar98>(5);
    ready();
    g.currentammo = 3;
    g.ammo = 10;
    std::vector<float> shotTimes;
    hold("Fire1");
    // The limit of 200 steps stops the loop if no reload ever starts. A shot is stamped with the
    // time of the step in which the counter moved, so the gaps below are good only to about a
    // step.
    for (int i = 0; i < 200 && !g.isreloading; ++i) {
        const int before = g.shotsFired();
        t.step();
        if (g.shotsFired() != before) shotTimes.push_back(float(t.engine().time().time()));
    }
    hold("Fire1", false);
    ASSERT_EQ(shotTimes.size(), 3u);
    // One shot per fire clip (0.5 s) plus bolt (0.4 s).
    EXPECT_NEAR(shotTimes[1] - shotTimes[0], 0.9f, 0.05f);
    EXPECT_NEAR(shotTimes[2] - shotTimes[1], 0.9f, 0.05f);
    EXPECT_EQ(g.boltsWorked(), 2);
    EXPECT_EQ(casesMade, 2);  // one per bolt; the last waits for the reload
    EXPECT_NE(clipNow(), "bolt");
}

// The clip is full by the time "reloadlast" plays. From 0 it takes five passes and leaves 10 - 5 =
// 5 in reserve; from 4 it takes one and leaves 9, which is 5 + clip in both cases.
TEST_F(RosterTest, SpringfieldThrowsTheLastCaseAtTheReloadOnlyWhenItWasEmptied) {
    springfield& g = arm<springfield>(5);
    ready();
    for (int clip : {0, 4}) {
        SCOPED_TRACE(clip);
        casesMade = 0;
        const int passes = g.cartridgePasses();
        g.currentammo = clip;
        g.ammo = 10;
        tap("Reload");
        ASSERT_TRUE(g.isreloading);
        EXPECT_EQ(clipNow(), "toreload");
        t.stepSeconds(0.2f);
        EXPECT_EQ(casesMade, clip == 0 ? 1 : 0);
        ASSERT_TRUE(stepUntil([&] { return clipNow() == "reloadlast"; }, 4.0f));
        EXPECT_EQ(g.currentammo, 5);
        EXPECT_EQ(g.cartridgePasses() - passes, 5 - clip);
        ASSERT_TRUE(stepUntil([&] { return !g.isreloading; }, 1.0f));
        EXPECT_EQ(g.ammo, 5 + clip);
    }
}

TEST_F(RosterTest, LongRifleLeavesTheLeverShutAfterItsLastShotUntilTheReloadThrowsIt) {
    longRifle& g = arm<longRifle>(5);
    // This delay is one part of the 0.1 + 0.85 s expected further down between the closing clip
    // and the case.
    g.shellejectdelay = 0.1f;
    ready();
    tap("Fire1");
    t.stepSeconds(0.6f);
    EXPECT_EQ(g.leversThrown(), 1);
    t.stepSeconds(0.4f);  // past the 0.4 s lever
    EXPECT_EQ(casesMade, 1);

    // With one round left, the next shot is the emptying one. The first shot, from a full gun, has
    // already set the baseline of one lever throw and one case.
    g.currentammo = 1;
    g.ammo = 10;
    tap("Fire1");
    EXPECT_EQ(g.currentammo, 0);
    t.stepSeconds(0.45f);
    EXPECT_EQ(g.leversThrown(), 1);  // no lever after the emptying shot
    EXPECT_EQ(casesMade, 1);
    ASSERT_TRUE(stepUntil([&] { return g.isreloading; }, 0.5f));
    // Empty: singles to one short of full, then the closing throw of the lever.
    ASSERT_TRUE(stepUntil([&] { return clipNow() == "reloadlast2"; }, 4.0f));
    const double closing = t.engine().time().time();
    // Four singles are in and the lever has been counted, but the fifth round arrives only with
    // that throw. The clip therefore reads 4 here and 5 at the end, with 10 - 5 = 5 left in
    // reserve.
    EXPECT_EQ(g.currentammo, 4);
    EXPECT_EQ(g.leversThrown(), 2);
    ASSERT_TRUE(stepUntil([&] { return casesMade == 2; }, 2.0f));
    EXPECT_NEAR(t.engine().time().time() - closing, 0.1 + 0.85, 0.05);
    EXPECT_FALSE(g.isreloading);  // the 0.6 s closing clip ended before the case
    EXPECT_EQ(g.currentammo, 5);  // the lever chambered one more
    EXPECT_EQ(g.ammo, 5);
}

// With rounds still in the gun no case is waiting, so the reload ends in "reloadlast" rather than
// "reloadlast2" and throws nothing. Two passes take 3 to 5 and the reserve from 10 to 8.
TEST_F(RosterTest, LongRiflePartlyEmptyLoadsToFullAndClosesWithItsOwnClip) {
    longRifle& g = arm<longRifle>(5);
    ready();
    g.currentammo = 3;
    g.ammo = 10;
    tap("Reload");
    ASSERT_TRUE(stepUntil([&] { return clipNow() == "reloadlast"; }, 4.0f));
    EXPECT_EQ(g.cartridgePasses(), 2);
    EXPECT_EQ(g.currentammo, 5);
    ASSERT_TRUE(stepUntil([&] { return !g.isreloading; }, 1.0f));
    EXPECT_EQ(casesMade, 0);
    EXPECT_EQ(g.ammo, 8);
}

TEST_F(RosterTest, TrenchgunRefusesTheReloadWithAnEmptyReserveAndLoadsWhatTheReserveHolds) {
    rm::GameObject* inHand = nullptr;
    trenchgun& g = arm<trenchgun>(5, [&](trenchgun& p, rm::SceneBuild& b) { p.handshell = inHand = part(b, "Shell"); });
    ready();
    EXPECT_FALSE(inHand->activeSelf());  // readying puts the hand's shell away
    g.currentammo = 2;
    g.ammo = 0;
    tap("Reload");
    EXPECT_FALSE(g.isreloading);

    // Two cartridges for three empty places: the reload stops at 4 of 5 when the reserve runs out
    // and still goes through its closing clip.
    g.ammo = 2;
    tap("Reload");
    ASSERT_TRUE(g.isreloading);
    ASSERT_TRUE(stepUntil([&] { return clipNow() == "reloadonce"; }, 1.0f));
    EXPECT_TRUE(inHand->activeSelf());
    t.stepSeconds(0.2f);
    EXPECT_FALSE(inHand->activeSelf());  // gone into the tube at 0.3 of the pass
    ASSERT_TRUE(stepUntil([&] { return clipNow() == "reloadlast"; }, 3.0f));
    EXPECT_EQ(g.cartridgePasses(), 2);
    EXPECT_EQ(g.currentammo, 4);
    EXPECT_EQ(g.ammo, 0);
    ASSERT_TRUE(stepUntil([&] { return !g.isreloading; }, 1.0f));
    EXPECT_EQ(casesMade, 0);
}

// Armed with two rounds, the gun racks once between the shots. The second case stays in until the
// rack that closes the reload, which brings both racks and cases to 2.
TEST_F(RosterTest, TrenchgunRacksAfterEachShotButTheLastAndTheEmptyReloadRacksToClose) {
    trenchgun& g = arm<trenchgun>(2);
    ready();
    hold("Fire1");
    ASSERT_TRUE(stepUntil([&] { return g.isreloading; }, 3.0f));
    hold("Fire1", false);
    EXPECT_EQ(g.shotsFired(), 2);
    EXPECT_EQ(g.pumpsRacked(), 1);
    EXPECT_EQ(casesMade, 1);
    ASSERT_TRUE(stepUntil([&] { return clipNow() == "reloadlast2"; }, 3.0f));
    // Already full before the closing rack, unlike the longRifle, which is one short at this point
    // and gains a round from its lever.
    EXPECT_EQ(g.currentammo, 2);
    ASSERT_TRUE(stepUntil([&] { return !g.isreloading; }, 1.0f));
    EXPECT_EQ(g.pumpsRacked(), 2);
    EXPECT_EQ(casesMade, 2);
    EXPECT_EQ(g.currentammo, 2);  // the closing rack loads nothing
    EXPECT_EQ(g.ammo, 198);
}

TEST_F(RosterTest, HandOffsOfTheUnguardedGunsDoNotWaitForFire) {
    Kar98& g = arm<Kar98>(5);
    ready();
    auto* counter = meleeObject->getComponent<MeleeCounter>();
    // Running clears canfire; an unguarded gun still hands over.
    g.canfire = false;
    // The swing is counted at once, while retract stays set for a time and is clear again 0.7 s
    // later.
    tap("Melee");
    EXPECT_EQ(counter->swings, 1);
    EXPECT_TRUE(g.retract);
    t.stepSeconds(0.7f);
    EXPECT_FALSE(g.retract);
}

} // namespace
