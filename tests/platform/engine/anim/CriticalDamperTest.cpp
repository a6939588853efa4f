/*
 * Checks a critically damped spring against its exact solution. The table test goes through an
 * animator's damped float writes, where the spring speed is kept inside the machine between calls,
 * while most of the others call the step function directly and hold the speed in a local that each
 * call updates. Together they cover accuracy, independence from frame rate, approach without
 * overshoot, and the zero-time edge cases.
 */
#include "platform/engine/anim/AnimatorMachine.h"
#include "platform/engine/anim/CriticalDamper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The spring's closed form from rest: x(t) = target + (x0 - target)(1 + wt)e^-wt, w = 2 / smoothTime.
double closedForm(double from, double target, double smoothTime, double t) {
    // For the first table row w = 1 and wt = 0.8, so the result is 5 - 5 * 1.8 * e^-0.8, about
    // 0.956.
    const double w = 2.0 / smoothTime;
    return target + (from - target) * (1.0 + w * t) * std::exp(-w * t);
}

struct DampCase {
    float smoothTime;
    float dt;
    int steps;
};

class CriticalDamperTable : public ::testing::TestWithParam<DampCase> {};

TEST_P(CriticalDamperTable, StepsLandOnTheClosedForm) {
    const DampCase c = GetParam();
    rm::AnimatorMachine m;
    // The undamped write puts the value at rest at 0, the starting state closedForm assumes.
    m.setFloat("speed", 0.0f);
    for (int i = 0; i < c.steps; ++i)
        m.setFloat("speed", 5.0f, c.smoothTime, c.dt);
    const double expected = closedForm(0.0, 5.0, c.smoothTime, double(c.dt) * c.steps);
    EXPECT_NEAR(m.getFloat("speed"), expected, 1e-4) << "smooth " << c.smoothTime << " dt " << c.dt << " x" << c.steps;
}

INSTANTIATE_TEST_SUITE_P(Steps, CriticalDamperTable,
                         ::testing::Values(DampCase{2.0f, 0.8f, 1}, DampCase{2.0f, 0.8f, 3}, DampCase{2.0f, 0.8f, 10},
                                           DampCase{0.1f, 1.0f / 60.0f, 6}, DampCase{0.1f, 1.0f / 60.0f, 60},
                                           DampCase{0.5f, 0.02f, 25}, DampCase{0.5f, 0.5f, 1}));

// An exact integrator gives the same position and speed for ten steps of 0.1 as for one of 1.0; an
// approximate one would drift apart with the frame rate.
TEST(CriticalDamper, ManySmallStepsMatchOneLargeStep) {
    float a = 1.0f, va = 0.0f;
    for (int i = 0; i < 10; ++i)
        a = rm::CriticalDamper::step(a, -3.0f, va, 0.7f, 0.1f);
    float b = 1.0f, vb = 0.0f;
    b = rm::CriticalDamper::step(b, -3.0f, vb, 0.7f, 1.0f);
    EXPECT_NEAR(a, b, 1e-5);
    EXPECT_NEAR(va, vb, 1e-4);
}

TEST(CriticalDamper, NeverOvershootsFromRestAndSettles) {
    float x = 0.0f, v = 0.0f;
    float last = x;
    for (int i = 0; i < 400; ++i) {
        x = rm::CriticalDamper::step(x, 1.0f, v, 0.3f, 0.02f);
        ASSERT_LE(x, 1.0f);
        ASSERT_GE(x, last);
        last = x;
    }
    EXPECT_NEAR(x, 1.0f, 1e-4);
}

// With no smooth time the value jumps to the target and the speed is zeroed; with no elapsed time
// both stay as they were.
TEST(CriticalDamper, DegenerateTimesSnapOrHold) {
    float v = 4.0f;
    EXPECT_FLOAT_EQ(rm::CriticalDamper::step(2.0f, 7.0f, v, 0.0f, 0.1f), 7.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    v = 1.0f;
    EXPECT_FLOAT_EQ(rm::CriticalDamper::step(2.0f, 7.0f, v, 1.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(CriticalDamper, UndampedWriteDropsTheSpringSpeed) {
    rm::AnimatorMachine m;
    m.setFloat("speed", 0.0f);
    m.setFloat("speed", 10.0f, 1.0f, 0.1f);
    m.setFloat("speed", 0.0f); // a hard set: the next damped write starts from rest
    // Value and target are both 0 here, so only speed left over from the write towards 10 could
    // move the result.
    m.setFloat("speed", 0.0f, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(m.getFloat("speed"), 0.0f);
}

} // namespace
