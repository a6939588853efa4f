// Tween timing without objects: delays, loops, completion.
#include "platform/tween/TweenTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rm {
namespace {

struct Probe {
    int begins = 0;
    int completes = 0;
    std::vector<float> applied;
    // The -1 lies outside the 0 to 1 range of the expected values, so a track that applied nothing
    // fails those checks.
    float last() const { return applied.empty() ? -1.0f : applied.back(); }
};

// The callbacks hold the probe by reference, so it must outlive the track. Each test declares its
// Probe first, which destroys it last.
TweenTrack track(Probe& p, TweenSettings s) {
    s.onComplete = [&p] { ++p.completes; };
    return TweenTrack(std::move(s), [&p] { ++p.begins; }, [&p](float e) { p.applied.push_back(e); });
}

TEST(TweenTrack, DelayThenOneLegThenCompleteOnce) {
    Probe p;
    auto t = track(p, {.duration = 1.0f, .delay = 0.5f});
    EXPECT_TRUE(t.advance(0.25f));
    EXPECT_EQ(p.begins, 0);
    EXPECT_TRUE(p.applied.empty()) << "nothing is touched during the delay";
    EXPECT_TRUE(t.advance(0.5f));  // 0.25 past the delay
    EXPECT_EQ(p.begins, 1);
    EXPECT_FLOAT_EQ(p.last(), 0.25f);
    // The clock would stand at 1.25 of a 1 second leg, and the overshoot is cut to exactly 1.0.
    EXPECT_FALSE(t.advance(1.0f));
    EXPECT_FLOAT_EQ(p.last(), 1.0f);
    EXPECT_EQ(p.completes, 1);
    EXPECT_FALSE(t.advance(1.0f));
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(p.begins, 1);
}

struct LoopCase {
    const char* label;
    TweenLoop loop;
    // Zero sets no limit for the two repeating modes. One ping-pong loop is a leg out and a leg
    // back, hence 2 seconds here.
    int loops;
    float at;        // seconds after the start
    float expected;  // linear fraction
    bool running;
};

TEST(TweenTrack, LoopsTable) {
    const LoopCase cases[] = {
        {"ping-pong out", TweenLoop::PingPong, 0, 0.25f, 0.25f, true},
        {"ping-pong back", TweenLoop::PingPong, 0, 1.25f, 0.75f, true},
        {"ping-pong second cycle", TweenLoop::PingPong, 0, 2.25f, 0.25f, true},
        {"ping-pong many legs in one step", TweenLoop::PingPong, 0, 7.5f, 0.5f, true},
        {"ping-pong far in, going back", TweenLoop::PingPong, 0, 101.2f, 0.8f, true},
        {"ping-pong one cycle ends at the start", TweenLoop::PingPong, 1, 2.5f, 0.0f, false},
        {"restart", TweenLoop::Restart, 0, 1.25f, 0.25f, true},
        {"restart twice ends at the end", TweenLoop::Restart, 2, 2.1f, 1.0f, false},
        {"once", TweenLoop::Once, 0, 3.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        Probe p;
        auto t = track(p, {.duration = 1.0f, .loop = c.loop, .loops = c.loops});
        // One step from a fresh track must cross every leg. At 7.5, seven legs are done and the
        // eighth runs backwards at its half, 1 - 0.5 = 0.5.
        EXPECT_EQ(t.advance(c.at), c.running) << c.label;
        // Near 101.2 a float has fewer digits left for the fraction, so this tolerance is wider
        // than EXPECT_FLOAT_EQ.
        EXPECT_NEAR(p.last(), c.expected, 1e-4f) << c.label;
        EXPECT_EQ(p.completes, c.running ? 0 : 1) << c.label;
    }
}

TEST(TweenTrack, PingPongForEverNeverCompletes) {
    Probe p;
    auto t = track(p, {.duration = 0.5f, .loop = TweenLoop::PingPong});
    // 1000 steps of 0.02 make 20 seconds, or 40 legs.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(t.advance(0.02f));
    EXPECT_EQ(p.completes, 0);
    EXPECT_GE(p.last(), 0.0f);
    EXPECT_LE(p.last(), 1.0f);
}

TEST(TweenTrack, EasedBackwardLegMirrorsTheForwardOne) {
    Probe p;
    auto t = track(p, {.duration = 1.0f, .ease = EaseType::InQuad, .loop = TweenLoop::PingPong});
    t.advance(0.25f);
    float out = p.last();
    // The linear fraction is flipped before easing: 1 - 0.75 = 0.25, squared 0.0625. Flipping the
    // eased value would give 1 - 0.5625 = 0.4375.
    t.advance(1.5f);  // 1.75: the same point on the way back
    EXPECT_FLOAT_EQ(p.last(), out);
    EXPECT_FLOAT_EQ(out, 0.0625f);
}

TEST(TweenTrack, ZeroStepsHoldAndBadValuesAreSafe) {
    Probe p;
    auto t = track(p, {.duration = 1.0f, .delay = 0.1f});
    // Zero steps use up none of the delay.
    for (int i = 0; i < 10; ++i) t.advance(0.0f);
    EXPECT_EQ(p.begins, 0);
    t.advance(-5.0f);
    t.advance(std::nanf(""));
    EXPECT_EQ(p.begins, 0);

    Probe z;
    auto instant = track(z, {.duration = 0.0f, .loop = TweenLoop::PingPong});
    EXPECT_FALSE(instant.advance(0.0f)) << "a zero-length ping-pong cannot spin for ever";
    EXPECT_EQ(z.completes, 1);
}

TEST(TweenTrack, CancelStopsWithoutCompleting) {
    Probe p;
    auto t = track(p, {.duration = 1.0f});
    t.advance(0.5f);
    // The last applied value stays at 0.5; cancelling neither rewinds nor jumps to the end.
    t.cancel();
    EXPECT_FALSE(t.advance(1.0f));
    EXPECT_FLOAT_EQ(p.last(), 0.5f);
    EXPECT_EQ(p.completes, 0);
}

} // namespace
} // namespace rm
