// The easing curves against their closed forms.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace rm {
namespace {

// One curve's expected values at four points. Their order has to match the ts array in the test
// below, since the two are paired by index.
struct Curve {
    EaseType type;
    std::array<float, 4> at;  // t = 0, 0.25, 0.5, 1
};

// Worked out by hand from each closed form.
const Curve kCurves[] = {
    {EaseType::Linear, {0.0f, 0.25f, 0.5f, 1.0f}},
    {EaseType::InQuad, {0.0f, 0.0625f, 0.25f, 1.0f}},
    {EaseType::OutQuad, {0.0f, 0.4375f, 0.75f, 1.0f}},
    {EaseType::InOutQuad, {0.0f, 0.125f, 0.5f, 1.0f}},
    {EaseType::InCubic, {0.0f, 0.015625f, 0.125f, 1.0f}},
    {EaseType::OutCubic, {0.0f, 0.578125f, 0.875f, 1.0f}},
    {EaseType::InOutCubic, {0.0f, 0.0625f, 0.5f, 1.0f}},
    {EaseType::InQuart, {0.0f, 0.00390625f, 0.0625f, 1.0f}},
    {EaseType::OutQuart, {0.0f, 0.6835938f, 0.9375f, 1.0f}},
    {EaseType::InOutQuart, {0.0f, 0.03125f, 0.5f, 1.0f}},
    {EaseType::InQuint, {0.0f, 0.0009765625f, 0.03125f, 1.0f}},
    {EaseType::OutQuint, {0.0f, 0.7626953f, 0.96875f, 1.0f}},
    {EaseType::InOutQuint, {0.0f, 0.015625f, 0.5f, 1.0f}},
    {EaseType::InSine, {0.0f, 0.07612047f, 0.2928932f, 1.0f}},
    {EaseType::OutSine, {0.0f, 0.3826834f, 0.7071068f, 1.0f}},
    {EaseType::InOutSine, {0.0f, 0.1464466f, 0.5f, 1.0f}},
    {EaseType::InExpo, {0.0f, 0.005524272f, 0.03125f, 1.0f}},
    {EaseType::OutExpo, {0.0f, 0.8232233f, 0.96875f, 1.0f}},
    {EaseType::InOutExpo, {0.0f, 0.015625f, 0.5f, 1.0f}},
    {EaseType::InCirc, {0.0f, 0.03175416f, 0.1339746f, 1.0f}},
    {EaseType::OutCirc, {0.0f, 0.6614378f, 0.8660254f, 1.0f}},
    {EaseType::InOutCirc, {0.0f, 0.0669873f, 0.5f, 1.0f}},
    {EaseType::InBounce, {0.0f, 0.02734375f, 0.234375f, 1.0f}},
    {EaseType::OutBounce, {0.0f, 0.4726562f, 0.765625f, 1.0f}},
    {EaseType::InOutBounce, {0.0f, 0.1171875f, 0.5f, 1.0f}},
    {EaseType::InBack, {0.0f, -0.06413656f, -0.0876975f, 1.0f}},
    {EaseType::OutBack, {0.0f, 0.8174097f, 1.087697f, 1.0f}},
    {EaseType::InOutBack, {0.0f, -0.09968184f, 0.5f, 1.0f}},
    {EaseType::InElastic, {0.0f, -0.005524272f, -0.015625f, 1.0f}},
    {EaseType::OutElastic, {0.0f, 0.9116117f, 1.015625f, 1.0f}},
    {EaseType::InOutElastic, {0.0f, 0.01196944f, 0.5f, 1.0f}},
    {EaseType::Spring, {0.0f, 0.6633367f, 1.051016f, 1.0f}},
    {EaseType::Shake, {0.0f, 1.0f, 0.0f, 0.0f}},
    {EaseType::Punch, {0.0f, -0.1530931f, -0.02706329f, 0.0f}},
};
// Stops the build when a type is added ahead of Count without a row here, as the tests below only
// visit curves in the table.
static_assert(std::size(kCurves) == static_cast<size_t>(EaseType::Count), "every curve has a row");

// For example OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The tolerance covers the table's
// rounding to about seven digits, yet is tight enough to hold the ends: InExpo's formula gives
// 2^-10, about 0.00098, at t = 0, where the row wants 0.
TEST(Ease, EveryCurveMatchesItsClosedForm) {
    const float ts[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (const auto& c : kCurves)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Ease::evaluate(c.type, ts[i]), c.at[i], 2e-6f)
                << Ease::name(c.type) << " at t = " << ts[i];
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    for (const auto& c : kCurves) {
        // Compared exactly: progress has to be limited before the curve is worked out, so -3 takes
        // the same path as 0, and 7 the same as 1.
        EXPECT_EQ(Ease::evaluate(c.type, -3.0f), Ease::evaluate(c.type, 0.0f)) << Ease::name(c.type);
        EXPECT_EQ(Ease::evaluate(c.type, 7.0f), Ease::evaluate(c.type, 1.0f)) << Ease::name(c.type);
    }
    // NaN compares false with everything and can slip through a plain clamp; it has to count as
    // the start.
    EXPECT_EQ(Ease::evaluate(EaseType::OutQuad, std::nanf("")), 0.0f);
}

TEST(Ease, ShakeSwingsBothWaysAndPunchPeaksEarly) {
    // The other half of the swing: the table has +1 at 0.25, and this is -1 at 0.75.
    EXPECT_NEAR(Ease::evaluate(EaseType::Shake, 0.75f), -1.0f, 1e-6f);
    // 2^-0.75 at the first crest of the punch, t = 0.075.
    EXPECT_NEAR(Ease::evaluate(EaseType::Punch, 0.075f), 0.5946036f, 1e-6f);
    // True for a curve that ends at 0 again. Spring swings past 1, to about 1.05 at the middle,
    // but ends at 1, so it doesn't count.
    EXPECT_TRUE(Ease::returnsToStart(EaseType::Punch));
    EXPECT_FALSE(Ease::returnsToStart(EaseType::Spring));
}

TEST(Ease, NamesRoundTripAndAcceptCommonSpellings) {
    // Runs over the whole table, so a type whose name can't be read back fails under that name.
    for (const auto& c : kCurves) EXPECT_EQ(Ease::fromName(Ease::name(c.type)), c.type) << Ease::name(c.type);
    // The leading "ease" may be left out, and upper or lower case makes no difference.
    EXPECT_EQ(Ease::fromName("InOutCubic"), EaseType::InOutCubic);
    EXPECT_EQ(Ease::fromName("EASEOUTELASTIC"), EaseType::OutElastic);
    EXPECT_EQ(Ease::fromName("Linear"), EaseType::Linear);
    // An unknown or empty name gives an empty result and doesn't fall back to some curve.
    EXPECT_FALSE(Ease::fromName("easeSideways"));
    EXPECT_FALSE(Ease::fromName(""));
}

} // namespace
} // namespace rm
