#include "platform/engine/render/GlRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace rm {
namespace {

struct Case {
    int pattern;
    bool unlit;
    int shadowTaps;
    int points;
    bool specular;
    bool fog = true;
    bool emissive = false;
};

uint32_t key(const Case& c) {
    return GlRenderDevice::litVariantKey(c.pattern, c.unlit, c.shadowTaps, c.points, c.specular, c.fog, c.emissive);
}

TEST(LitVariantKey, UnlitDrawsShareOneProgram) {
    // Every unlit case, whatever its pattern, lights or shadows, is the same code.
    const Case unlit[] = {{0, true, 0, 0, false}, {3, true, 4, 2, false}, {7, true, 1, 0, true}, {1, true, 4, 8, true},
                          {2, true, 0, 0, false, true, true}};
    for (const Case& c : unlit) EXPECT_EQ(key(c), key(unlit[0])) << c.pattern;
    EXPECT_NE(key({0, false, 0, 0, false}), key(unlit[0]));  // lit is not unlit
}

TEST(LitVariantKey, LitCasesThatCompileDifferentlyKeepTheirOwn) {
    const Case lit[] = {{0, false, 4, 0, false}, {1, false, 4, 0, false}, {7, false, 4, 0, false},
                        {0, false, 0, 0, false}, {0, false, 1, 0, false}, {0, false, 0, 2, false},
                        {0, false, 4, 0, true},  {0, false, 0, 1, true},  {0, false, 4, 2, false},
                        {0, false, 4, 4, false}, {0, false, 4, 8, false}, {0, false, 4, 0, false, false},
                        {0, true, 0, 0, false, false}, {0, false, 4, 0, false, true, true}};
    std::set<uint32_t> keys;
    for (const Case& c : lit) keys.insert(key(c));
    EXPECT_EQ(keys.size(), std::size(lit));
}

TEST(LitVariantKey, LampCountsRoundUpToFewPrograms) {
    // A draw's lamps, one to eight, take the program of the next count
    // compiled: 2, 4 or 8 slots, never fewer than it has.
    struct Count {
        int lamps, slots;
    };
    for (Count c : {Count{0, 0}, Count{1, 2}, Count{2, 2}, Count{3, 4}, Count{4, 4}, Count{5, 8}, Count{8, 8}}) {
        EXPECT_EQ(GlRenderDevice::pointSlots(c.lamps), c.slots) << c.lamps;
        EXPECT_EQ(key({2, false, 1, c.lamps, false}), key({2, false, 1, c.slots, false})) << c.lamps;
    }
    std::set<uint32_t> keys;
    for (int lamps = 0; lamps <= 8; ++lamps) keys.insert(key({2, false, 1, lamps, false}));
    EXPECT_EQ(keys.size(), 4u);
}

} // namespace
} // namespace rm

namespace rm {
namespace {

// The sky shader reads its gradient from the strip at 0.5 + 0.5 * sign(h) *
// sqrt(|h|), linearly between texels: that must give the gradient itself
// within a level, even just above and below the horizon where it is steep.
TEST(SkyStrip, ReadAsTheSkyReadsItTheStripIsTheGradient) {
    SkyData sky;
    const int texels = 256;
    const std::vector<uint8_t> strip = GlRenderDevice::skyStrip(sky, texels);
    ASSERT_EQ(strip.size(), size_t(texels) * 4);
    auto read = [&](float h, int ch) {
        const float u = 0.5f + 0.5f * (h > 0 ? 1.0f : h < 0 ? -1.0f : 0.0f) * std::sqrt(std::fabs(h));
        const float x = std::clamp(u * float(texels) - 0.5f, 0.0f, float(texels - 1));
        const int i = std::min(int(x), texels - 2);
        const float f = x - float(i);
        return (float(strip[size_t(i) * 4 + size_t(ch)]) * (1.0f - f) + float(strip[size_t(i + 1) * 4 + size_t(ch)]) * f) / 255.0f;
    };
    for (const float h : {-1.0f, -0.4f, -0.1f, -0.02f, -0.002f, 0.002f, 0.01f, 0.05f, 0.2f, 0.6f, 1.0f}) {
        const Vec3 want = h > 0 ? glm::mix(sky.horizon, sky.zenith, std::pow(h, 0.55f))
                                : glm::mix(sky.horizon, sky.ground, std::pow(std::min(-h * 6.0f, 1.0f), 0.6f));
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(read(h, ch), want[ch], 1.5f / 255.0f) << "height " << h << " channel " << ch;
    }
    EXPECT_EQ(strip[3], 255);  // opaque
}

} // namespace
} // namespace rm
