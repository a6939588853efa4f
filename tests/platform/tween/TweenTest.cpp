// Tweens on objects in the real frame loop (fixed 0.02 s frames).
#include "harness/TestEngine.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rm {
namespace {

// For values that should have arrived, where only rounding is left. Checks in mid-tween use wider
// tolerances that allow for a frame more or less: at 10 units a second one frame is 0.2.
constexpr float kTol = 1e-3f;

// The engine is declared before the box because the box is created from it. seconds() rounds to
// the nearest whole frame, so 0.6 s is 30 frames even if the division comes out just below 30.
class TweenFixture : public testing::Test {
protected:
    TestEngine te;
    GameObject* box = te->createObject("box");
    // Frames are 0.02 s; n frames of tween time are n * 0.02 s.
    void seconds(float s) { te.stepFrames(static_cast<int>(s / te.dt() + 0.5f)); }
};

TEST_F(TweenFixture, MoveWaitsItsDelayThenArrives) {
    int done = 0;
    Tween::moveTo(*box, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f, .delay = 0.5f, .onComplete = [&] { ++done; }});
    // Still inside the 0.5 s delay, so the box must not have moved at all.
    seconds(0.4f);
    EXPECT_EQ(box->transform().position().x, 0.0f);
    seconds(0.6f);  // 0.5 s into the move
    EXPECT_NEAR(box->transform().position().x, 5.0f, 0.25f);
    seconds(0.6f);
    // Exact, not near: the last frame puts the object on the target itself, although 1.6 s runs
    // past the end at 1.5 s.
    EXPECT_EQ(box->transform().position(), Vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::isTweening(*box));
}

TEST_F(TweenFixture, DelayedMoveStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    Tween::moveTo(*box, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f, .delay = 0.2f});
    seconds(0.1f);
    box->transform().setPosition({4.0f, 0.0f, 0.0f});
    seconds(0.1f + 0.5f);  // 0.5 s into the move, from 4
    // Halfway from 4 to 10 is 7. Had the start been taken when moveTo was called, the box would be
    // near 5.
    EXPECT_NEAR(box->transform().position().x, 7.0f, 0.15f);
}

TEST_F(TweenFixture, LocalMoveFollowsTheParent) {
    GameObject* parent = te->createObject("parent");
    parent->transform().setPosition({100.0f, 0.0f, 0.0f});
    box->setParent(parent, false);
    // In Space::Self the target is a local position, so the box ends at world x = 100. Read as a
    // world position it would end at 0.
    Tween::moveTo(*box, {0.0f, 2.0f, 0.0f}, {.duration = 0.2f}, Space::Self);
    seconds(0.3f);
    EXPECT_NEAR(box->transform().localPosition().y, 2.0f, kTol);
    EXPECT_NEAR(box->transform().position().x, 100.0f, kTol);
}

TEST_F(TweenFixture, TimeScaleZeroHoldsAndUnscaledTweensPlayOn) {
    GameObject* menu = te->createObject("menu");
    Tween::moveTo(*box, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f});
    Tween::moveTo(*menu, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f, .unscaledTime = true});
    seconds(0.5f);
    float held = box->transform().position().x;
    // Both tweens are halfway. Over the next 2 s the scaled one gets no time and stays exactly
    // where it is, while the unscaled one runs to its end.
    te->time().setTimeScale(0.0f);
    seconds(2.0f);
    EXPECT_EQ(box->transform().position().x, held);
    EXPECT_TRUE(Tween::isTweening(*box));
    EXPECT_EQ(menu->transform().position().x, 10.0f);
    te->time().setTimeScale(1.0f);
    // 0.5 s before the pause and 0.6 s after it make 1.1 s of scaled time, enough for the 1 s
    // move.
    seconds(0.6f);
    EXPECT_EQ(box->transform().position().x, 10.0f);
}

TEST_F(TweenFixture, ScalePingPongsForEver) {
    // With no loop count given, the tween goes on until something cancels it.
    Tween::scaleTo(*box, Vec3(2.0f), {.duration = 1.0f, .loop = TweenLoop::PingPong});
    seconds(0.5f);
    EXPECT_NEAR(box->transform().localScale().x, 1.5f, 0.03f);
    seconds(1.0f);  // 0.5 s into the way back
    EXPECT_NEAR(box->transform().localScale().x, 1.5f, 0.03f);
    // 1.75 s in all: 0.75 of the way back from 2 to 1 gives 1.25.
    seconds(0.25f);
    EXPECT_NEAR(box->transform().localScale().x, 1.25f, 0.03f);
    seconds(20.0f);
    EXPECT_TRUE(Tween::isTweening(*box));
    // Exact bounds: turning round at either end must not overshoot.
    EXPECT_GE(box->transform().localScale().x, 1.0f);
    EXPECT_LE(box->transform().localScale().x, 2.0f);
}

TEST_F(TweenFixture, RotateAboutAWorldAxisAndBack) {
    // One loop of a ping-pong is the way there and back, so this takes 2 s, not 1.
    Tween::rotateBy(*box, kUp, 90.0f, {.duration = 1.0f, .loop = TweenLoop::PingPong, .loops = 1});
    seconds(1.0f);
    Vec3 f = box->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 0.01f);  // +Z turned 90 degrees about +Y
    EXPECT_NEAR(f.z, 0.0f, 0.03f);
    seconds(1.1f);
    f = box->transform().forward();
    EXPECT_NEAR(f.z, 1.0f, kTol) << "one ping-pong cycle ends where it began";
    EXPECT_FALSE(Tween::isTweening(*box));
}

TEST_F(TweenFixture, RotateAboutTheObjectsOwnAxis) {
    // Tilted first so that own and world axes differ. Half a turn about the world's forward would
    // flip the box's forward to +Y and leave its up at +Z, the opposite of both checks below.
    box->transform().setRotation(angleAxis(90.0f, kRight));  // forward down, up toward +Z
    Tween::rotateBy(*box, kForward, 180.0f, {.duration = 0.2f}, Space::Self);
    seconds(0.3f);
    Vec3 up = box->transform().up();
    Vec3 f = box->transform().forward();
    EXPECT_NEAR(f.y, -1.0f, kTol) << "spinning about its own forward keeps it";
    EXPECT_NEAR(up.z, -1.0f, kTol) << "and turns its up over";
}

TEST_F(TweenFixture, FadeThroughASetter) {
    float alpha = 0.3f;
    // The tween knows the alpha only through this pair of functions. They refer to the local
    // variable, so it has to outlive the tween.
    AlphaTarget target{[&] { return alpha; }, [&](float a) { alpha = a; }};
    // The last argument is the start value; it replaces the 0.3 that the getter would have given.
    Tween::fade(*box, target, 1.0f, {.duration = 1.0f}, 0.0f);
    EXPECT_EQ(alpha, 0.0f) << "an explicit start applies at once";
    seconds(0.5f);
    EXPECT_NEAR(alpha, 0.5f, 0.03f);
    seconds(0.6f);
    EXPECT_EQ(alpha, 1.0f);

    // Without a start value it fades from the current one.
    Tween::fade(*box, target, 0.0f, {.duration = 0.2f, .ease = EaseType::OutQuad});
    seconds(0.1f);
    EXPECT_NEAR(alpha, 0.25f, 0.05f);  // 1 - OutQuad(0.5)
    seconds(0.2f);
    EXPECT_EQ(alpha, 0.0f);
}

// These curves end at 0, so the object finishes where it began and the end alone would not show
// that it moved. The distance is therefore sampled each frame.
TEST_F(TweenFixture, PunchAndShakeComeBackToTheStart) {
    for (EaseType e : {EaseType::Punch, EaseType::Shake}) {
        box->transform().setPosition({1.0f, 1.0f, 1.0f});
        float furthest = 0.0f;
        Tween::moveTo(*box, {3.0f, 1.0f, 1.0f}, {.duration = 0.5f, .ease = e});
        // 30 frames are 0.6 s, just past the tween's 0.5 s.
        for (int i = 0; i < 30; ++i) {
            te.step();
            furthest = std::max(furthest, std::abs(box->transform().position().x - 1.0f));
        }
        EXPECT_GT(furthest, 0.5f) << Ease::name(e);
        EXPECT_EQ(box->transform().position(), Vec3(1.0f, 1.0f, 1.0f)) << Ease::name(e);
    }
}

TEST_F(TweenFixture, CancelAllStopsOnlyThatObjectsTweensWhereTheyAre) {
    GameObject* other = te->createObject("other");
    int completes = 0;
    Tween::moveTo(*box, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f, .onComplete = [&] { ++completes; }});
    Tween::scaleTo(*box, Vec3(3.0f), {.duration = 1.0f});
    Tween::moveTo(*other, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f, .onComplete = [&] { ++completes; }});
    seconds(0.5f);
    // The box stays where the cancel caught it, neither put back nor sent to the end, and its
    // onComplete isn't called. The one completion counted below is the other object's.
    Tween::cancelAll(*box);
    Vec3 at = box->transform().position();
    seconds(1.0f);
    EXPECT_EQ(box->transform().position(), at);
    EXPECT_FALSE(Tween::isTweening(*box));
    EXPECT_EQ(other->transform().position().x, 10.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenFixture, CancelOneById) {
    Tween::Id move = Tween::moveTo(*box, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f});
    Tween::scaleTo(*box, Vec3(3.0f), {.duration = 1.0f});
    EXPECT_TRUE(Tween::cancel(*box, move));
    // The id is used up by the first cancel, so a second one reports that it found nothing. The
    // scale tween on the same object runs on to 3.
    EXPECT_FALSE(Tween::cancel(*box, move));
    seconds(1.1f);
    EXPECT_EQ(box->transform().position().x, 0.0f);
    EXPECT_EQ(box->transform().localScale().x, 3.0f);
}

TEST_F(TweenFixture, OnCompleteCanChainAndCancelSafely) {
    std::vector<int> order;
    Tween::moveTo(*box, {1.0f, 0.0f, 0.0f}, {.duration = 0.1f, .onComplete = [&] {
        order.push_back(1);
        // Started from inside a callback, while the object's tweens are being updated, so the list
        // has to stand being added to at that moment. It runs from about 0.1 s to 0.2 s, which the
        // check at 0.3 s relies on.
        Tween::moveTo(*box, {1.0f, 5.0f, 0.0f}, {.duration = 0.1f, .onComplete = [&] { order.push_back(2); }});
    }});
    // A tween that cancels every tween of its object, itself included.
    Tween::value(*box, 0.0f, 1.0f, [](float) {}, {.duration = 0.5f, .onComplete = [&] {
        order.push_back(3);
        Tween::cancelAll(*box);
    }});
    seconds(0.3f);
    EXPECT_EQ(box->transform().position(), Vec3(1.0f, 5.0f, 0.0f));
    seconds(0.3f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TweenFixture, InactiveObjectsHoldTheirTweensAndDestroyedOnesDropThem) {
    Tween::moveTo(*box, {10.0f, 0.0f, 0.0f}, {.duration = 1.0f});
    seconds(0.5f);
    // Time spent inactive doesn't count: the 0.5 s before and the 0.6 s after add up to finish the
    // move.
    box->setActive(false);
    float held = box->transform().position().x;
    seconds(1.0f);
    EXPECT_EQ(box->transform().position().x, held);
    box->setActive(true);
    seconds(0.6f);
    EXPECT_EQ(box->transform().position().x, 10.0f);

    float alpha = 0.0f;
    GameObject* panel = te->createObject("panel");
    // No getter is given, which works here because the start value is passed in. The setter writes
    // to a local variable, so a write after the panel is gone would still be seen.
    Tween::fade(*panel, {nullptr, [&](float a) { alpha = a; }}, 1.0f, {.duration = 1.0f}, 0.0f);
    seconds(0.2f);
    te->destroy(panel);
    // The panel is freed at the end of this frame; the value is read afterwards and must not
    // change again.
    te.step();
    float last = alpha;
    seconds(1.0f);
    EXPECT_EQ(alpha, last);
}

} // namespace
} // namespace rm
