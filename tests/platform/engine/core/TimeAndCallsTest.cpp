/*
 * Steps an engine frame by frame to check how game time, delayed calls and coroutine sequences
 * respond to the time scale, to cancelling and to objects being deactivated or destroyed. Fixture
 * loads an empty scene holding one Ticker; the tests schedule work on that component, advance the
 * frames and read its counters. A stepped frame lasts 0.02 s, so 0.3 s makes 15 frames. The
 * sequences write to the tests' local variables through references, so those variables must live
 * as long as the sequence can still resume.
 */
#include "harness/TestEngine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rm;

namespace {

class Ticker : public Component {
public:
    void awake() override {
        // invoke and invokeRepeating given a name but no function end up here, as a message of
        // that name.
        onMessage("tick", [this] { ++ticks; });
    }
    void fixedUpdate() override { ++fixedSteps; }
    void update() override { lastDelta = engine().time().deltaTime(); }
    int ticks = 0;
    int fixedSteps = 0;
    // Starts at a value no frame delta has, so a later reading of 0 proves that update ran.
    float lastDelta = -1.0f;
};

struct Fixture {
    TestEngine t;
    Ticker* ticker;
    Fixture() {
        t.loadScene("test", [](SceneBuild&) {});
        ticker = t->createObject("ticker")->addComponent<Ticker>();
    }
};

TEST(GameTimeTest, TimeScaleZeroFreezesFixedStepsDelayedCallsAndSequences) {
    Fixture f;
    int steps = 0;
    f.ticker->invoke("tick", 0.1f);
    // The counter is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, a temporary that is gone before the
    // first resume.
    f.ticker->startSequence([](int& steps) -> Sequence {
        for (;;) {
            co_await waitSeconds(0.1f);
            ++steps;
        }
    }(steps));
    f.t->time().setTimeScale(0.0f);
    f.t.stepSeconds(1.0f);
    EXPECT_EQ(f.ticker->ticks, 0);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(f.ticker->fixedSteps, 0);
    EXPECT_EQ(f.ticker->lastDelta, 0.0f);  // update still runs, with no time
    EXPECT_NEAR(f.t->time().unscaledTime(), 1.0, 1e-4);

    f.t->time().setTimeScale(1.0f);
    f.t.stepSeconds(0.3f);
    EXPECT_EQ(f.ticker->ticks, 1);
    // Waits of 0.1 s end at 0.1, 0.2 and 0.3 s; the paused second before counts for nothing.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(f.ticker->fixedSteps, 15);
    EXPECT_FLOAT_EQ(f.ticker->lastDelta, 0.02f);
}

TEST(GameTimeTest, FixedStepsFollowScaledTimeAndCapAtEight) {
    Fixture f;
    f.t->time().setTimeScale(0.5f);
    f.t.stepFrames(10);  // 0.2 s real, 0.1 s game
    EXPECT_EQ(f.ticker->fixedSteps, 5);

    f.t->time().setTimeScale(1.0f);
    TestEngine& t = f.t;
    // The frame loop is driven directly below, not through the harness, so the engine is made
    // current by hand.
    t->makeCurrent();
    f.ticker->fixedSteps = 0;
    // One long hitch of a second: at most 8 steps, no spiral afterwards.
    FrameLoop(t.engine()).frame(1.0f);
    EXPECT_EQ(f.ticker->fixedSteps, 8);
    f.ticker->fixedSteps = 0;
    t.step();
    // The steps over the cap are dropped. Carried over, the 42 left would fill this frame with 8
    // again.
    EXPECT_LE(f.ticker->fixedSteps, 2);
}

TEST(GameTimeTest, TimeSinceLevelLoadRestartsWithEachLoad) {
    TestEngine t;
    t->scenes().registerScene(0, "a", [](SceneBuild&) {});
    t->scenes().loadSceneNow("a");
    t.stepSeconds(1.0f);
    EXPECT_NEAR(t->time().timeSinceLevelLoad(), 1.0, 1e-4);
    t->scenes().loadScene("a");
    t.step();  // the load lands at the end of this frame
    EXPECT_NEAR(t->time().timeSinceLevelLoad(), 0.0, 1e-6);
    // Total time keeps running across the load: 1 s plus the one 0.02 s frame.
    EXPECT_NEAR(t->time().time(), 1.02, 1e-4);
}

TEST(DelayedCalls, FireOnceInDueOrderAndCancelByNameOrAll) {
    Fixture f;
    std::vector<std::string> order;
    auto* c = f.ticker;
    // Scheduled out of order on purpose, so the result shows sorting by due time and not by
    // insertion.
    c->invoke("b", 0.2f, [&] { order.push_back("b"); });
    c->invoke("a", 0.1f, [&] { order.push_back("a"); });
    c->invoke("c", 0.3f, [&] { order.push_back("c"); });
    c->invoke("c", 0.3f, [&] { order.push_back("c2"); });
    EXPECT_TRUE(c->isInvoking("c"));
    // Cancelling by name removes both calls named c, not just the first one found.
    c->cancelInvoke("c");
    EXPECT_FALSE(c->isInvoking("c"));
    f.t.stepSeconds(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

    c->invokeRepeating("r", 0.0f, 0.1f, [&] { order.push_back("r"); });
    c->invoke("x", 0.05f, [&] { order.push_back("x"); });
    c->cancelInvoke();
    f.t.stepSeconds(1.0f);
    // Still the two entries from before: without a name the cancel also takes the repeating call,
    // though it was due at once.
    EXPECT_EQ(order.size(), 2u);
}

TEST(DelayedCalls, RepeatingByNameKeepsRunningWhileInactiveAndDiesWithTheComponent) {
    Fixture f;
    f.ticker->invokeRepeating("tick", 0.1f, 0.1f);
    f.t.stepSeconds(0.3f);
    // Fires at 0.1, 0.2 and 0.3 s; the 0.2 s spent inactive add two more.
    EXPECT_EQ(f.ticker->ticks, 3);
    f.ticker->gameObject().setActive(false);
    f.t.stepSeconds(0.2f);
    EXPECT_EQ(f.ticker->ticks, 5);
    f.t->destroy(&f.ticker->gameObject());
    f.t.step();
    // A call left behind would fire on a component that no longer exists.
    EXPECT_EQ(f.t->invoker().size(), 0u);
}

TEST(DelayedCalls, ACallScheduledWhileFiringWaitsForTheNextFrame) {
    Fixture f;
    int fired = 0;
    std::function<void()> again = [&] {
        ++fired;
        // With no delay it is due immediately, so if new calls joined the pass that is firing,
        // that pass would never end.
        f.ticker->invoke("again", 0.0f, again);
    };
    f.ticker->invoke("again", 0.0f, again);
    f.t.stepFrames(3);
    EXPECT_EQ(fired, 3);
}

// Counts before waiting, so n is 1 as soon as the sequence starts and grows by one per frame.
Sequence countFrames(int& n) {
    for (;;) {
        ++n;
        co_await nextFrame();
    }
}

Sequence inner(std::vector<std::string>& log) {
    log.push_back("inner-start");
    co_await waitSeconds(0.1f);
    log.push_back("inner-end");
}

Sequence outer(std::vector<std::string>& log) {
    log.push_back("outer-start");
    // Outer stays suspended until inner has finished, not merely until inner's first wait.
    co_await inner(log);
    log.push_back("outer-end");
}

TEST(Sequences, RunToTheFirstWaitAtOnceThenOncePerFrame) {
    Fixture f;
    int n = 0;
    f.ticker->startSequence(countFrames(n));
    EXPECT_EQ(n, 1);
    f.t.stepFrames(3);
    EXPECT_EQ(n, 4);
}

TEST(Sequences, EndOnDeactivationAndOnRequest) {
    Fixture f;
    int a = 0, b = 0;
    uint64_t ida = f.ticker->startSequence(countFrames(a));
    f.ticker->startSequence(countFrames(b));
    f.t.step();
    f.ticker->stopSequence(ida);
    f.t.stepFrames(2);
    // One at the start and one in the single frame before the stop; b gets the two later frames as
    // well and reaches 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    f.ticker->gameObject().setActive(false);
    f.ticker->gameObject().setActive(true);
    f.t.stepFrames(2);
    EXPECT_EQ(b, 4);  // reactivation does not bring it back
    EXPECT_EQ(f.t->sequences().count(f.ticker), 0);
    // And none can start on an inactive object.
    f.ticker->gameObject().setActive(false);
    // An id of 0 means nothing was started.
    EXPECT_EQ(f.ticker->startSequence(countFrames(a)), 0u);
}

TEST(Sequences, AnAwaitedSequenceRunsToItsEndFirst) {
    Fixture f;
    std::vector<std::string> log;
    f.ticker->startSequence(outer(log));
    // Starting outer runs straight through into inner, up to its timed wait, before any frame
    // passes.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    f.t.stepSeconds(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_EQ(f.t->sequences().size(), 0u);
}

TEST(Sequences, StoppingAParentWhileItsChildWaitsFreesBoth) {
    Fixture f;
    std::vector<std::string> log;
    uint64_t id = f.ticker->startSequence(outer(log));
    f.ticker->stopSequence(id);
    f.t.stepSeconds(0.2f);
    // Only the two start entries: stopping outer also ended inner, so neither end line was
    // written.
    EXPECT_EQ(log.size(), 2u);  // ASan checks the frames were freed exactly once
}

Sequence selfDeactivating(Component* c, int& after) {
    co_await nextFrame();
    // The coroutine is still executing here, so it runs on to its next co_await before it can be
    // stopped: the first increment happens and the second doesn't.
    c->gameObject().setActive(false);  // stops this very sequence
    ++after;
    co_await nextFrame();
    ++after;
}

TEST(Sequences, ASequenceThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    Fixture f;
    int after = 0;
    f.ticker->startSequence(selfDeactivating(f.ticker, after));
    f.t.stepFrames(3);
    EXPECT_EQ(after, 1);
}

Sequence realTimeWait(bool& done) {
    co_await waitRealSeconds(0.5f);
    done = true;
}

TEST(Sequences, RealSecondsPassWhileTheGameIsPaused) {
    Fixture f;
    bool done = false;
    f.t->time().setTimeScale(0.0f);
    f.ticker->startSequence(realTimeWait(done));
    // Game time stands still at scale 0, so a wait measured in game seconds would never end here.
    f.t.stepSeconds(0.6f);
    EXPECT_TRUE(done);
}

} // namespace
