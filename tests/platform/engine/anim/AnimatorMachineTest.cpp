/*
 * Drives the state machine by hand with fixed time steps and checks which state it is in, how far
 * along that state is and what it gives out. A controller holds the shared description of
 * parameters, states and transitions, and a machine is given one and then plays it. The usual
 * order is to set the controller, write parameters, then advance, since a write shows its effect
 * on the state at the next advance. Direct play and cross-fade requests, clip sampling, events and
 * the reporting of bad input are covered as well.
 */
#include "platform/engine/anim/AnimatorMachine.h"
#include "platform/engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace rm;

namespace {

// Fifty steps make one second, and the loop counts in the tests below are worked out from this
// value.
constexpr float kDt = 0.02f;

// Leaves the speed and the clip at their defaults. Tests that need either set it on the returned
// copy before adding it to a controller.
AnimatorStateDef state(std::string name, float length, bool loop, std::string tag = {}) {
    AnimatorStateDef s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.tag = std::move(tag);
    return s;
}

// A character controller of the kind the scenes use: idle, walk on "speed",
// a jump while not "grounded", an attack on the trigger "Attack" from any
// state, and "AnimState" picking a gallop.
std::shared_ptr<AnimatorController> character() {
    auto c = std::make_shared<AnimatorController>("character");
    // "grounded" starts out true. If it started false, the Idle to Jump transition would fire on
    // the first advance and upset the cases that expect another state.
    c->addFloat("speed").addBool("grounded", true).addBool("jump").addTrigger("Attack").addInt("AnimState");
    // Added first, and the tests rely on a machine starting here without a call to play.
    c->addState(state("Idle", 2.0f, true));
    c->addState(state("Walk", 1.0f, true));
    c->addState(state("Jump", 0.8f, false));
    c->addState(state("Attack", 0.5f, false));
    c->addState(state("Gallop", 0.6f, true));
    // The 0.0f is the fade time. With no fade the target is the current state right after the
    // advance that takes the transition.
    c->addTransition("Idle", "Walk", 0.0f).when("speed", AnimatorConditionMode::Greater, 0.1f);
    c->addTransition("Walk", "Idle", 0.0f).when("speed", AnimatorConditionMode::Less, 0.1f);
    c->addTransition("Idle", "Jump", 0.0f).when("grounded", AnimatorConditionMode::IfNot);
    c->addTransition("Jump", "Idle", 0.0f).when("grounded", AnimatorConditionMode::If);
    c->addTransition("Idle", "Gallop", 0.0f).when("AnimState", AnimatorConditionMode::Equals, 2.0f);
    c->addTransition("Gallop", "Idle", 0.0f).when("AnimState", AnimatorConditionMode::NotEqual, 2.0f);
    // "Any" is not added as a state; it stands for whichever state is current. The trigger is
    // tested with If, like a bool, and shares its name with the state it leads to.
    c->addTransition("Any", "Attack", 0.0f).when("Attack", AnimatorConditionMode::If);
    auto& back = c->addTransition("Attack", "Idle", 0.0f);
    // There is no condition on the way back, so time alone ends the attack: exit time 1.0 of a 0.5
    // s state is reached after 25 steps.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
}

struct TransitionCase {
    const char* what;
    std::function<void(AnimatorMachine&)> set;
    const char* expected;
};

class AnimatorTransitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(AnimatorTransitions, ParametersPickTheState) {
    AnimatorMachine m;
    m.setController(character());
    // Checks the start state before the write, so that a wrong start is not mistaken for a wrong
    // transition.
    ASSERT_EQ(m.currentStateName(), "Idle");
    GetParam().set(m);
    // One step is enough because the transitions of this controller have no fade.
    m.advance(kDt);
    EXPECT_EQ(m.currentStateName(), GetParam().expected) << GetParam().what;
}

// Comparisons are strict: a speed of exactly 0.1 does not count as greater than 0.1. Integer
// parameters are compared with a float threshold, 2 against 2.0. The cases that expect Idle show
// that a write by itself does not cause a move.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorTransitions,
    ::testing::Values(
        TransitionCase{"float above threshold", [](AnimatorMachine& m) { m.setFloat("speed", 0.5f); }, "Walk"},
        TransitionCase{"float at threshold is not above", [](AnimatorMachine& m) { m.setFloat("speed", 0.1f); },
                       "Idle"},
        TransitionCase{"bool false", [](AnimatorMachine& m) { m.setBool("grounded", false); }, "Jump"},
        TransitionCase{"bool true stays", [](AnimatorMachine& m) { m.setBool("grounded", true); }, "Idle"},
        TransitionCase{"int equals", [](AnimatorMachine& m) { m.setInteger("AnimState", 2); }, "Gallop"},
        TransitionCase{"int other value", [](AnimatorMachine& m) { m.setInteger("AnimState", 1); }, "Idle"},
        TransitionCase{"trigger from any state", [](AnimatorMachine& m) { m.setTrigger("Attack"); }, "Attack"},
        TransitionCase{"reset trigger does nothing",
                       [](AnimatorMachine& m) {
                           // Both calls come before the advance, so no transition gets to see the
                           // trigger set.
                           m.setTrigger("Attack");
                           m.resetTrigger("Attack");
                       },
                       "Idle"},
        TransitionCase{"any-state wins over the state's own",
                       [](AnimatorMachine& m) {
                           // Idle to Walk and Any to Attack are both open in the same step, which
                           // makes the order of checking visible.
                           m.setFloat("speed", 3.0f);
                           m.setTrigger("Attack");
                       },
                       "Attack"}));

TEST(AnimatorMachine, TriggerIsConsumedByOneTransition) {
    AnimatorMachine m;
    m.setController(character());
    m.setTrigger("Attack");
    m.advance(kDt);
    ASSERT_EQ(m.currentStateName(), "Attack");
    // A trigger can be read like a bool, and the advance that used it has already cleared it.
    EXPECT_FALSE(m.getBool("Attack"));
    // The one-shot runs out (0.5 s), goes back to idle and stays there.
    int attacks = 0;
    // Starts as "Attack", so the stay already under way is not counted. The counter goes up when
    // the state is entered anew.
    std::string last = m.currentStateName();
    // 100 steps are 2 s, four times the length of the attack, which leaves ample time for a
    // trigger that was not cleared to fire again.
    for (int i = 0; i < 100; ++i) {
        m.advance(kDt);
        if (m.currentStateName() != last && m.currentStateName() == "Attack")
            ++attacks;
        last = m.currentStateName();
    }
    EXPECT_EQ(m.currentStateName(), "Idle");
    EXPECT_EQ(attacks, 0);
}

TEST(AnimatorMachine, TriggerWaitsForAStateThatTakesIt) {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("wave2").addBool("ready");
    c->addState(state("Parked", 1.0f, true));
    c->addState(state("Waiting", 1.0f, true));
    c->addState(state("Drive", 1.0f, false));
    c->addTransition("Parked", "Waiting", 0.0f).when("ready", AnimatorConditionMode::If);
    c->addTransition("Waiting", "Drive", 0.0f).when("wave2", AnimatorConditionMode::If);
    AnimatorMachine m;
    m.setController(c);
    m.setTrigger("wave2");
    // Parked has no transition that reads "wave2", so this step must leave the trigger set.
    m.advance(kDt);
    EXPECT_EQ(m.currentStateName(), "Parked");
    EXPECT_TRUE(m.getBool("wave2")); // kept until a transition reads it
    m.setBool("ready", true);
    // The first step can take Parked to Waiting on "ready", and the second takes Waiting to Drive
    // on the trigger that was kept.
    m.advance(kDt);
    m.advance(kDt);
    EXPECT_EQ(m.currentStateName(), "Drive");
    EXPECT_FALSE(m.getBool("wave2"));
}

struct TimeCase {
    bool loop;
    float startAt;  // normalised time given to play
    float seconds;  // then advanced
    float expected; // normalised time read back
};

class AnimatorNormalisedTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(AnimatorNormalisedTime, WrapsLoopsAndClampsOneShots) {
    auto c = std::make_shared<AnimatorController>();
    c->addState(state("S", 2.0f, GetParam().loop));
    AnimatorMachine m;
    m.setController(c);
    ASSERT_TRUE(m.play("S", 0, GetParam().startAt));
    // Rounded, because the float quotient may fall just below a whole number and truncation would
    // then lose a step.
    const int frames = int(std::lround(GetParam().seconds / kDt));
    for (int i = 0; i < frames; ++i)
        m.advance(kDt);
    EXPECT_NEAR(m.normalizedTime(), GetParam().expected, 1e-3)
        << (GetParam().loop ? "loop" : "one-shot") << " from " << GetParam().startAt << " + " << GetParam().seconds
        << " s";
    // Holds for loops and one-shots alike. The upper bound is included, since a finished one-shot
    // rests at exactly 1.
    EXPECT_GE(m.normalizedTime(), 0.0f);
    EXPECT_LE(m.normalizedTime(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Times, AnimatorNormalisedTime,
                         ::testing::Values(TimeCase{true, 0.0f, 1.0f, 0.5f}, TimeCase{true, 0.0f, 3.0f, 0.5f},
                                           TimeCase{true, 0.75f, 1.0f, 0.25f},
                                           TimeCase{true, 2.25f, 0.0f,
                                                    0.25f}, // a start time past one loop, as the train's level offset
                                           TimeCase{false, 0.0f, 1.0f, 0.5f}, TimeCase{false, 0.0f, 3.0f, 1.0f},
                                           TimeCase{false, 0.75f, 1.0f, 1.0f}));

TEST(AnimatorMachine, SpeedsScaleStateTime) {
    auto c = std::make_shared<AnimatorController>();
    auto s = state("S", 4.0f, true);
    // Set before addState, so the state is complete when it is handed over.
    s.speed = 2.0f;
    c->addState(s);
    AnimatorMachine m;
    m.setController(c);
    m.setSpeed(0.5f);
    for (int i = 0; i < 50; ++i)
        m.advance(kDt); // 1 s × 2 × 0.5 of a 4 s state
    EXPECT_NEAR(m.normalizedTime(), 0.25f, 1e-4);
    // Length and speed are reported as the state defines them. Neither is scaled by the machine's
    // own 0.5.
    EXPECT_FLOAT_EQ(m.stateLength(), 4.0f);
    EXPECT_FLOAT_EQ(m.stateSpeed(), 2.0f);
}

// An exit time is a point to be crossed, not a threshold to be beyond. Were it a threshold,
// setting "go" at 0.6 s would let the state leave on the very next step.
TEST(AnimatorMachine, LoopedExitTimeIsMetOncePerLoop) {
    auto c = std::make_shared<AnimatorController>();
    c->addBool("go");
    c->addState(state("Loop", 1.0f, true));
    c->addState(state("Out", 1.0f, true));
    auto& t = c->addTransition("Loop", "Out", 0.0f);
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    t.when("go", AnimatorConditionMode::If);
    AnimatorMachine m;
    m.setController(c);
    for (int i = 0; i < 30; ++i) // 0.6 s: past this loop's exit point
        m.advance(kDt);
    // The exit point at 0.5 s went by while the condition was false, so that chance is gone and
    // the next one comes at 1.5 s.
    m.setBool("go", true);
    for (int i = 0; i < 20; ++i) // up to 1.0 s: not yet the next exit point
        m.advance(kDt);
    EXPECT_EQ(m.currentStateName(), "Loop");
    // 30 + 20 + 26 = 76 steps, or 1.52 s, just beyond the second exit point.
    for (int i = 0; i < 26; ++i) // past 1.5 s
        m.advance(kDt);
    EXPECT_EQ(m.currentStateName(), "Out");
}

TEST(AnimatorMachine, CrossFadeReportsProgressThenLands) {
    auto c = std::make_shared<AnimatorController>();
    c->addState(state("A", 1.0f, true));
    c->addState(state("B", 1.0f, true));
    AnimatorMachine m;
    m.setController(c);
    ASSERT_TRUE(m.crossFade("B", 0.2f));
    // 5 steps are 0.1 s, half of the 0.2 s fade. Until the fade ends, A remains the current state
    // and B is reported as the next one. B's own time already runs, so it stands at 0.1.
    for (int i = 0; i < 5; ++i)
        m.advance(kDt);
    EXPECT_TRUE(m.isInTransition());
    EXPECT_EQ(m.currentStateName(), "A");
    EXPECT_EQ(m.nextStateName(), "B");
    EXPECT_NEAR(m.transitionProgress(), 0.5f, 1e-4);
    EXPECT_NEAR(m.nextNormalizedTime(), 0.1f, 1e-4);
    for (int i = 0; i < 5; ++i)
        m.advance(kDt);
    EXPECT_FALSE(m.isInTransition());
    EXPECT_EQ(m.currentStateName(), "B");
    // B keeps the time it gathered during the fade, 10 steps or 0.2 s. Landing does not restart
    // it.
    EXPECT_NEAR(m.normalizedTime(), 0.2f, 1e-4);
}

TEST(AnimatorMachine, StateClipsBlendAcrossAFade) {
    auto up = std::make_shared<AnimationClip>("up", 1.0f, ClipWrap::Loop);
    // Both keys hold the same value, so the sample does not depend on the clip's time and the
    // result shows the fade weights alone.
    up->key("", {0.0f, Vec3(0, 1, 0)}).key("", {1.0f, Vec3(0, 1, 0)});
    auto right = std::make_shared<AnimationClip>("right", 1.0f, ClipWrap::Loop);
    right->key("", {0.0f, Vec3(1, 0, 0)}).key("", {1.0f, Vec3(1, 0, 0)});
    auto c = std::make_shared<AnimatorController>();
    // A length of zero lets the state take its length from the clip assigned below.
    auto a = state("A", 0.0f, true);
    a.clip = up;
    auto b = state("B", 0.0f, true);
    b.clip = right;
    c->addState(a);
    c->addState(b);
    AnimatorMachine m;
    m.setController(c);
    EXPECT_FLOAT_EQ(m.stateLength(), 1.0f); // from the clip
    m.crossFade("B", 0.4f);
    // 0.1 s into a 0.4 s fade gives B a weight of 0.25 and A the other 0.75. B pushes along x and
    // A along y, so each weight can be read from its own axis.
    for (int i = 0; i < 5; ++i)
        m.advance(kDt);
    OffsetBlend out;
    m.sample(out);
    TransformOffset o;
    ASSERT_TRUE(out.find("", o));
    EXPECT_NEAR(o.position.x, 0.25f, 1e-4);
    EXPECT_NEAR(o.position.y, 0.75f, 1e-4);
}

TEST(AnimatorMachine, UnknownStatesAndMismatchedWritesAreRefusedAndLoggedOnce) {
    // Messages given once are remembered beyond a single machine, so the memory is cleared before
    // capturing. Otherwise an earlier use of the same message could leave the counts below at
    // zero.
    Log::resetOnce();
    LogCapture log;
    AnimatorMachine m;
    m.setOwnerName("horse");
    m.setController(character());
    EXPECT_FALSE(m.play("Fly"));
    // The repeat is refused just like the first call, but must not add a second message.
    EXPECT_FALSE(m.play("Fly"));
    EXPECT_EQ(m.currentStateName(), "Idle");
    EXPECT_EQ(log.count("no state 'Fly'"), 1);

    m.setInteger("AnimState", 2);
    // The write is refused as a whole. The value stays 2 and is not replaced by a truncated 7.
    m.setFloat("AnimState", 7.5f); // an int parameter
    EXPECT_EQ(m.getInteger("AnimState"), 2);
    EXPECT_EQ(log.count("'AnimState' is a int"), 1);

    // Undeclared parameters are added on first write.
    m.setFloat("lean", 0.3f);
    EXPECT_TRUE(m.hasParameter("lean"));
    EXPECT_FLOAT_EQ(m.getFloat("lean"), 0.3f);
    // Reading a name that was never written gives zero rather than failing.
    EXPECT_FLOAT_EQ(m.getFloat("missing"), 0.0f);
}

// The controller accepts faulty transitions when they are added, and validate lists them
// afterwards. The checks below depend on the faults coming back in the order the transitions were
// added.
TEST(AnimatorMachine, ControllerFaultsAreReported) {
    AnimatorController c("broken");
    c.addInt("AnimState");
    c.addState(state("A", 1.0f, true));
    c.addTransition("A", "Nowhere");
    // An integer has no true or false to test, so If does not fit this parameter.
    c.addTransition("A", "A").when("AnimState", AnimatorConditionMode::If);
    c.addTransition("A", "A").when("ghost", AnimatorConditionMode::Greater, 1.0f);
    const auto faults = c.validate();
    // Fatal on failure, since the lines below index three entries.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("unknown state 'Nowhere'"), std::string::npos);
    EXPECT_NE(faults[1].find("wrong kind"), std::string::npos);
    EXPECT_NE(faults[2].find("unknown parameter 'ghost'"), std::string::npos);
}

TEST(AnimatorMachine, ClipEventsFireOncePerPass) {
    auto clip = std::make_shared<AnimationClip>("shoot", 1.0f, ClipWrap::Loop);
    // An event at time zero must fire when the state begins and again at each wrap, which makes it
    // the one most easily lost or doubled.
    clip->event(0.0f, "fire1").event(0.5f, "fire2");
    auto c = std::make_shared<AnimatorController>();
    auto s = state("Shoot", 0.0f, true);
    s.clip = clip;
    c->addState(s);
    AnimatorMachine m;
    m.setController(c);
    std::vector<std::string> seen;
    for (int i = 0; i < 110; ++i) { // 2.2 s: two loops and a bit
        m.advance(kDt);
        // Events are gathered after each step. If the list still held those of earlier steps, they
        // would be counted again here.
        seen.insert(seen.end(), m.firedEvents().begin(), m.firedEvents().end());
    }
    // The times passed are 0, 0.5, 1.0, 1.5 and 2.0 s. The next event would come at 2.5 s, after
    // the run has ended.
    const std::vector<std::string> expected{"fire1", "fire2", "fire1", "fire2", "fire1"};
    EXPECT_EQ(seen, expected);
}

} // namespace
