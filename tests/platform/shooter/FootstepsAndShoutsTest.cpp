// Footsteps follow a walker's speed and stop when it stands; enemies shout
// as they engage, once per engagement, with cool-downs, and never all at
// once. None of it touches the game's dice.

#include "ShooterFixture.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/shooter/EnemyShouts.h"
#include "platform/shooter/Footsteps.h"

#include <cmath>

namespace {

class FootstepsTest : public ShooterTest {
protected:
    // A walker carried along +X at `speed` for `seconds`.
    rm::Footsteps* walk(rm::GameObject* o, float speed, float seconds) {
        auto* steps = o->getComponent<rm::Footsteps>();
        for (float s = 0.0f; s < seconds; s += t.dt()) {
            o->transform().setPosition(o->transform().position() + rm::Vec3(speed * t.dt(), 0.0f, 0.0f));
            t.step();
        }
        return steps;
    }
    rm::GameObject* walker(const char* name = "Walker") {
        rm::GameObject* o = t->createObject(name);
        o->addComponent<rm::Footsteps>();
        t.step();
        return o;
    }
};

TEST_F(FootstepsTest, CadenceFollowsSpeedAndNothingPlaysWhileStill) {
    const struct {
        float speed;  // m/s
        const char* what;
    } cases[] = {{0.0f, "still"}, {0.3f, "shuffling in place"}, {1.5f, "a stroll"}, {1.8f, "an outlaw's walk"},
                 {4.0f, "a run"}, {6.5f, "a sprint"}};
    float lastRate = -1.0f;
    for (const auto& c : cases) {
        rm::GameObject* o = walker(c.what);
        const int steps = walk(o, c.speed, 4.0f)->steps();
        if (c.speed < 0.5f) {
            EXPECT_EQ(steps, 0) << c.what;
            continue;
        }
        // One footfall a stride, the first half a stride in.
        const float stride = rm::Footsteps::stride(c.speed);
        const float expected = std::floor((c.speed * 4.0f - stride * 0.5f) / stride) + 1.0f;
        EXPECT_NEAR(float(steps), expected, 1.0f) << c.what;
        EXPECT_GT(float(steps) / 4.0f, lastRate) << c.what << ": faster feet, more steps a second";
        lastRate = float(steps) / 4.0f;
        EXPECT_GE(stride, 0.6f);
        EXPECT_LE(stride, 1.2f);
    }
}

TEST_F(FootstepsTest, StoppingTeleportsAndDeathMakeNoSteps) {
    rm::GameObject* o = walker();
    auto* steps = walk(o, 2.0f, 2.0f);
    const int walked = steps->steps();
    ASSERT_GT(walked, 3);
    walk(o, 0.0f, 2.0f);
    EXPECT_EQ(steps->steps(), walked) << "none while standing";
    // A respawn is not a walk.
    o->transform().setPosition({40.0f, 0.0f, 0.0f});
    t.step();
    EXPECT_EQ(steps->steps(), walked);
    // Setting off again: the first step after half a stride, not at once.
    walk(o, 2.0f, t.dt());
    EXPECT_EQ(steps->steps(), walked);
    walk(o, 2.0f, rm::Footsteps::stride(2.0f) * 0.5f / 2.0f + 0.05f);
    EXPECT_EQ(steps->steps(), walked + 1);

    // A leap: across and through the air, as an outlaw jumps from his horse aboard.
    rm::GameObject* leaper = walker("Leaper");
    const rm::Vec3 from = leaper->transform().position();
    for (float s = 0.0f; s <= 0.8f; s += t.dt()) {
        const float k = s / 0.8f;
        leaper->transform().setPosition(from + rm::Vec3(5.0f * k, std::sin(k * 3.14159f) * 2.2f, 0.0f));
        t.step();
    }
    EXPECT_EQ(leaper->getComponent<rm::Footsteps>()->steps(), 0) << "no steps in the air";

    rm::GameObject* corpse = walker("Corpse");
    corpse->addComponent<rm::CharacterDamage>()->applyDamage(1000.0f, nullptr, rm::Vec3(0, 0, 1));
    EXPECT_EQ(walk(corpse, 3.0f, 2.0f)->steps(), 0) << "a dead man carried along does not walk";
}

TEST_F(FootstepsTest, ThePlayerStepsByItsMotorNotByWhatCarriesIt) {
    rm::GameObject* p = makePlayer();
    auto* steps = p->addComponent<rm::Footsteps>();
    t.step();
    input->moveY = 1.0f;
    t.stepSeconds(2.0f);
    const int walked = steps->steps();
    EXPECT_NEAR(float(walked), 2.0f * 3.0f / rm::Footsteps::stride(3.0f), 1.5f) << "a walk at the motor's 3 m/s";
    input->moveY = 0.0f;
    // Standing on something that moves (the train): no steps.
    for (float s = 0.0f; s < 2.0f; s += t.dt()) {
        p->transform().setPosition(p->transform().position() + rm::Vec3(8.0f * t.dt(), 0.0f, 0.0f));
        t.step();
    }
    EXPECT_EQ(steps->steps(), walked);
}

TEST_F(FootstepsTest, StepsAndShoutsLeaveTheGamesDiceAlone) {
    // With audio, so the takes and pitches are chosen too.
    rm::AudioSystem audio(t.engine(), std::make_unique<rm::NullAudioDevice>());
    rm::Random before = t->random();
    rm::GameObject* o = walker();
    walk(o, 3.0f, 2.0f);
    rm::EnemyShouts::of(t.engine()).engage(t.engine(), 1, rm::Vec3(0.0f), 0.0);
    rm::Random after = t->random();
    EXPECT_EQ(before.next(), after.next());
    EXPECT_GT(o->getComponent<rm::Footsteps>()->steps(), 3);
    EXPECT_GT(audio.server().playingCount(), 0u) << "the steps and the call were played";
    t->scenes().unloadAll();
}

TEST(EnemyShouts, OncePerEngagementWithCoolDownsAndNeverAChoir) {
    rm::TestEngine t;
    rm::EnemyShouts& shouts = rm::EnemyShouts::of(t.engine());
    using S = rm::EnemyShouts;
    const struct {
        uint64_t who;
        double at;
        bool shouts;
        const char* why;
    } cases[] = {
        {1, 0.0, true, "the first call of the level"},
        {2, 0.5, false, "a second enemy right after: one call, not a choir"},
        {3, S::kGap - 0.01, false, "still within the gap"},
        {3, S::kGap, true, "the gap has passed"},
        {1, S::kGap * 2.5, false, "the first enemy again, within its own cool-down"},
        {2, S::kGap * 3.0, true, "another enemy, the gap long gone"},
        {1, S::kOwnCooldown, true, "the first enemy after its cool-down"},
    };
    int heard = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(shouts.engage(t.engine(), c.who, rm::Vec3(0.0f), c.at), c.shouts) << c.why;
        heard += c.shouts ? 1 : 0;
    }
    EXPECT_EQ(shouts.shouts(), heard);
    // Each engine keeps its own: a fresh one starts quiet.
    rm::TestEngine other;
    EXPECT_EQ(rm::EnemyShouts::of(other.engine()).shouts(), 0);
}

class EnemyShoutTest : public ShooterTest {};

TEST_F(EnemyShoutTest, AnEnemyShoutsAMomentBeforeItOpensFireAndAWaveShoutsOnce) {
    makePlayer();
    std::vector<rm::EnemyAI*> gang;
    for (float x : {-3.0f, 0.0f, 3.0f}) {
        auto* ai = makeCharacter("E", {x, 0, 8})->getComponent<rm::EnemyAI>();
        ai->viewAngle = 360.0f;
        gang.push_back(ai);
    }
    rm::EnemyShouts& shouts = rm::EnemyShouts::of(t.engine());
    t.step();
    t.step();
    EXPECT_EQ(shouts.shouts(), 1) << "the wave sights the player together and one of them calls";
    for (auto* ai : gang) EXPECT_EQ(ai->shotsFired(), 0) << "the call comes before any shot";
    // The reaction time later they open fire; the call is not repeated with the shots.
    t.stepSeconds(3.0f);
    for (auto* ai : gang) EXPECT_GT(ai->shotsFired(), 0);
    EXPECT_EQ(shouts.shouts(), 1) << "once per engagement, not every shot";

    // Out of sight long enough to give up, then seen again past the cool-down: a new call.
    player->invisible = true;
    t.stepSeconds(gang[0]->giveUpTime + 1.0f);
    t.stepSeconds(float(rm::EnemyShouts::kOwnCooldown));
    player->invisible = false;
    t.stepSeconds(0.1f);
    EXPECT_EQ(shouts.shouts(), 2);
}

}  // namespace
