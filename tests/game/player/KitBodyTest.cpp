/*
 * Exercises the player's body on a full weapon rig: jumping, crouching, running, falling, health,
 * death, ladders and recoil. build() comes first, as it makes the rig the tests then read. Its
 * optional callback runs while the scene is being built, when the body already exists, so it can
 * add scenery or change fields before the first frame. After that a test sets input with hold()
 * and axis(), steps frames and compares the body's state with worked numbers.
 */
#include "game/player/LadderVolume.h"
#include "game/weapons/KitFixture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include <cmath>

namespace {

class KitBodyTest : public KitTest {};

// A second rig in the same test, for a table of fresh starts.
struct FreshRig : KitTest {
    // A GoogleTest fixture is abstract until it has a body, so this empty one lets FreshRig be
    // made as a local variable.
    void TestBody() override {}
};

// Records a time at each change between grounded and airborne while the key stays down for 5 s,
// then measures the gaps between the recorded times.
TEST_F(KitBodyTest, HeldJumpRepeatsJumpIntervalAfterTheLastAirborneFrame) {
    build();
    hold("Jump");
    std::vector<double> takeOffs, landings;
    bool wasGrounded = true;
    for (int i = 0; i < int(5.0f / t.dt()); ++i) {
        t.step();
        const bool g = playerObject->getComponent<rm::CharacterController>()->isGrounded();
        if (wasGrounded && !g) takeOffs.push_back(t->time().time());
        if (!wasGrounded && g) landings.push_back(t->time().time());
        wasGrounded = g;
    }
    ASSERT_GE(takeOffs.size(), 2u);
    ASSERT_GE(landings.size(), 1u);
    EXPECT_GT(takeOffs[0], 1.2);  // not before `nextjump`
    // 1.5 s from the landing (the frame before it was the last airborne one), not from the take-off.
    EXPECT_NEAR(takeOffs[1] - landings[0], 1.5, 0.05);
    // With the wait counted from the landing, the gap between two take-offs is 1.5 s plus the time
    // in the air, so it must be clearly longer than 1.5.
    EXPECT_GT(takeOffs[1] - takeOffs[0], 1.6);
}

TEST_F(KitBodyTest, CrouchToggleIsRefusedUnderALowCeilingEitherWay) {
    rm::GameObject* ceiling = nullptr;
    build({}, [&](rm::SceneBuild& b) {
        ceiling = b.scene().createObject("Beam");
        ceiling->transform().setPosition({0.0f, 2.3f, 0.0f});
        ceiling->addComponent<rm::BoxCollider>()->setSize({3.0f, 0.4f, 3.0f});  // underside at 2.1
        // Off at first, so the opening press can crouch freely.
        ceiling->setActive(false);
    });
    // The key goes down for one frame and up for another, so that each call counts as a new press
    // and toggles once.
    auto press = [&] {
        hold("Crouch");
        t.step();
        hold("Crouch", false);
        t.step();
    };
    press();
    ASSERT_TRUE(body->crouching);
    EXPECT_FLOAT_EQ(playerObject->getComponent<rm::CharacterController>()->height(), body->crouchHeight);
    ceiling->setActive(true);
    t.step();
    press();
    EXPECT_TRUE(body->crouching);  // no room to stand
    // Put upright by hand beneath the beam, a state the key could not reach, to test the refusal
    // in the other direction.
    body->crouching = false;
    t.step();
    press();
    EXPECT_FALSE(body->crouching);  // and none to crouch
}

// The run key is held first with no movement, and must do nothing. With the key still down,
// running starts by itself once the body has picked up forward speed.
TEST_F(KitBodyTest, RunningNeedsForwardSpeedFirst) {
    build();
    hold("Fire2");
    t.stepSeconds(0.3f);
    EXPECT_FALSE(body->running);
    axis("Vertical", 1.0f);
    t.step();
    EXPECT_FALSE(body->running);  // still standing when the key went down
    ASSERT_TRUE(stepUntil([&] { return body->running; }, 2.0f));
    EXPECT_FLOAT_EQ(body->speed, body->runspeed);
    EXPECT_GT(body->localvelocity.z, 0.5f);
}

struct FallCase {
    float airTime;
    float damage;
};

// With falldamage at 10, a landing after 2.5 s costs 50 of the 100 hit points. Exactly 2.0 s costs
// nothing, so the limit itself is still harmless.
TEST_F(KitBodyTest, ALandingHurtsOnlyAfterMoreThanTwoSecondsInTheAir) {
    for (FallCase c : {FallCase{2.5f, 50.0f}, FallCase{2.0f, 0.0f}}) {
        SCOPED_TRACE(c.airTime);
        FreshRig fresh;
        fresh.build({}, [&](rm::SceneBuild&) {
            fresh.playerObject->transform().setPosition({0.0f, 0.6f, 0.0f});
            fresh.body->falldamage = 10.0f;
            // Regeneration would give back part of the loss and blur the comparison.
            fresh.body->regen = 0.0f;
            // The first frame is airborne (one frame's time more), then the drop lands.
            fresh.body->airTime = c.airTime - fresh.t.dt();
            fresh.body->moveDirection = {0.0f, -60.0f, 0.0f};
        });
        // No step is needed here: build() has already run the frames in which the body lands.
        EXPECT_TRUE(fresh.playerObject->getComponent<rm::CharacterController>()->isGrounded());
        EXPECT_NEAR(fresh.body->hitpoints, 100.0f - c.damage, 0.01f);
    }
}

TEST_F(KitBodyTest, TheReadoutRoundsHealthToTheNearestEvenAndTintsTheHeart) {
    rm::Text* text = nullptr;
    rm::GameObject* heart = nullptr;
    build({}, [&](rm::SceneBuild& b) {
        text = b.scene().createObject("Health")->addComponent<rm::Text>();
        heart = b.scene().createObject("Heart");
        heart->addComponent<rm::Image>();
        auto* pump = heart->addComponent<rm::LegacyAnimation>();
        pump->addClip(clipOf("heartpump", 0.8f));
        body->healthtext = text;
        body->hearticon = heart;
        body->regen = 0.0f;
    });
    // Halves go to the even neighbour: 42.5 shows as 42 but 43.5 as 44, where ordinary rounding up
    // would show 43 for the first.
    const std::pair<float, const char*> shown[] = {{42.5f, "42"}, {43.5f, "44"}, {99.4f, "99"}, {100.0f, "100"}};
    for (auto [hp, txt] : shown) {
        body->hitpoints = hp;
        t.step();
        EXPECT_EQ(text->text, txt) << hp;
    }
    auto* pump = heart->getComponent<rm::LegacyAnimation>();
    EXPECT_FLOAT_EQ(pump->speed("heartpump"), 1.0f);
    EXPECT_FLOAT_EQ(blood->blendamount, 0.0f);
    EXPECT_EQ(text->color.r, body->normalUiColor.r);
    // Kept now because the body dies during the next step and must not be read after it.
    const float damageGreen = body->damageUiColor.g;
    body->hitpoints = 0.0f;
    t.step();  // the body dies this frame; the readout is written first
    EXPECT_FLOAT_EQ(pump->speed("heartpump"), 3.0f);
    EXPECT_FLOAT_EQ(heart->getComponent<rm::Image>()->color.g, damageGreen);
}

// The steady value is the missing share of health, so 50 of 100 gives 0.5. A hit adds damage over
// the health left before it, 10 / 50 = 0.2, making 0.7. The next frame falls back to the share for
// 40 hit points, 0.6.
TEST_F(KitBodyTest, AHitRaisesTheBloodAtOnceAndTheNextFrameSetsItToTheMissingHealth) {
    build();
    body->regen = 0.0f;
    body->hitpoints = 50.0f;
    t.step();
    EXPECT_FLOAT_EQ(blood->blendamount, 0.5f);
    playerObject->sendMessage("Damage", 10.0f);
    EXPECT_FLOAT_EQ(blood->blendamount, 0.7f);  // + 10 / 50
    EXPECT_FLOAT_EQ(body->hitpoints, 40.0f);
    EXPECT_GT(rotator->pitchOffset, 0.0f);  // the hurt kick, damage / 3
    t.step();
    EXPECT_FLOAT_EQ(blood->blendamount, 0.6f);
    // A hit larger than what is left adds at most 1.
    body->Damage(400.0f);
    // 400 against the 40 left would add 10, but the addition stops at 1, so 0.6 becomes 1.6.
    EXPECT_FLOAT_EQ(blood->blendamount, 1.6f);
}

TEST_F(KitBodyTest, HurtSoundsNeverRepeatTheLastOneAndAKillingHitIsSilent) {
    auto* src = static_cast<rm::AudioSource*>(nullptr);
    std::vector<rm::AudioClipPtr> clips = {silentClip("a", 0.1f), silentClip("b", 0.1f), silentClip("c", 0.1f)};
    build({}, [&](rm::SceneBuild& b) {
        src = b.scene().createObject("Voice")->addComponent<rm::AudioSource>();
        src->setPlayOnAwake(false);
        body->myAudioSource = src;
        body->hurtsounds = clips;
    });
    rm::AudioClipPtr last;
    for (int i = 0; i < 8; ++i) {
        body->Damage(1.0f);
        ASSERT_TRUE(src->clip());
        EXPECT_NE(src->clip(), last);
        // The clip just played sits in the first slot. Keeping it there is how the next pick can
        // leave it out.
        EXPECT_EQ(body->hurtsounds[0], src->clip());
        last = src->clip();
        // Longer than the 0.1 s clips, so each sound has ended before the next hit.
        t.stepSeconds(0.2f);
    }
    src->stop();
    // With the clip cleared, any sound chosen by the killing hit would show up as a new one.
    src->setClip(nullptr);
    body->Damage(body->hitpoints + 5.0f);
    EXPECT_FALSE(src->clip());
}

// The body calls the Deadplayer function with its own position to make the corpse. The counter
// shows that this happens once, and after a frame the player object is gone.
TEST_F(KitBodyTest, DeathLeavesTheCorpseInThePlayersPlace) {
    int corpses = 0;
    build({}, [&](rm::SceneBuild&) {
        body->Deadplayer = [&](rm::Engine& e, const rm::Vec3& p, const rm::Quat&) {
            ++corpses;
            rm::GameObject* o = e.createObject("Corpse");
            o->transform().setPosition(p);
            return o;
        };
    });
    body->Damage(150.0f);
    t.step();
    EXPECT_EQ(corpses, 1);
    EXPECT_EQ(t->find("playerController"), nullptr);
    ASSERT_NE(t->find("Corpse"), nullptr);
}

TEST_F(KitBodyTest, TheLadderVolumePutsTheBodyOnTheLadderAndForwardClimbsUp) {
    build({}, [&](rm::SceneBuild& b) {
        rm::GameObject* ladder = b.scene().createObject("Ladder");
        ladder->transform().setPosition({0.0f, 3.0f, 1.0f});
        auto* box = ladder->addComponent<rm::BoxCollider>();
        // Centred at a height of 3, the box spans 0 to 6 and its near face is at z 0.4, close
        // enough to touch the body where it starts.
        box->setSize({1.2f, 6.0f, 1.2f});
        box->setTrigger(true);
        ladder->addComponent<LadderVolume>();
    });
    t.step();
    EXPECT_TRUE(body->climbladder);
    // Clears the waiting time before the first jump, so the press below takes effect at once.
    body->nextjump = 0.0f;
    axis("Vertical", 1.0f);
    hold("Jump");  // off the ground and onto the rungs
    t.step();
    hold("Jump", false);
    t.stepSeconds(1.0f);
    EXPECT_GT(playerObject->transform().position().y, 1.5f);
    EXPECT_TRUE(selector->hideWeapons);
    EXPECT_TRUE(rotate->climb);
    EXPECT_NEAR(playerObject->transform().position().z, 1.0f, 0.2f);  // pulled onto the ladder's axis
}

// With a limit of 0 the offset of 2 must not add up. Each step takes the frame time off the delay
// and halves the rest, down to 0 at the least: with steps of 0.02 s, 1 becomes 0.49 and then
// 0.235.
TEST_F(KitBodyTest, WithNoKickbackRoomTheKickNeverBuildsAndTheDelayHalvesEachStep) {
    build();
    rotate->maxKickback = 0.0f;
    rotate->offsetX = 2.0f;
    rotate->resetDelay = 1.0f;
    float expected = 1.0f;
    for (int i = 0; i < 5; ++i) {
        t.step();  // one physics step a frame at this step
        expected = (expected - t.dt()) * 0.5f;
        if (expected < 0.0f) expected = 0.0f;
        EXPECT_FLOAT_EQ(rotate->totalOffsetX, 0.0f);
        EXPECT_NEAR(rotate->resetDelay, expected, 1e-5f);
    }
    rotate->maxKickback = 10.0f;
    t.stepFrames(20);
    EXPECT_GT(rotate->totalOffsetX, 0.0f);
    // The bound is the limit of 10 plus one offset of 2, as the last addition may start just below
    // the limit.
    EXPECT_LE(rotate->totalOffsetX, 12.0f);
}

// -400 + 360 = -40 and 400 - 360 = 40 both fall inside the range after one turn. 50 needs no turn
// and is simply cut to the upper limit of 30.
TEST_F(KitBodyTest, ClampAngleWrapsOnceThenClamps) {
    EXPECT_FLOAT_EQ(playerrotate::ClampAngle(-400.0f, -360.0f, 360.0f), -40.0f);
    EXPECT_FLOAT_EQ(playerrotate::ClampAngle(400.0f, -360.0f, 360.0f), 40.0f);
    EXPECT_FLOAT_EQ(playerrotate::ClampAngle(50.0f, -30.0f, 30.0f), 30.0f);
}

} // namespace
