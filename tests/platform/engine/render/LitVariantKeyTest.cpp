#include "platform/engine/render/GlRenderDevice.h"

#include <gtest/gtest.h>

#include <set>

namespace rm {
namespace {

struct Case {
    int pattern;
    bool unlit;
    int shadowTaps;
    bool points, specular;
};

uint32_t key(const Case& c) { return GlRenderDevice::litVariantKey(c.pattern, c.unlit, c.shadowTaps, c.points, c.specular); }

TEST(LitVariantKey, UnlitDrawsShareOneProgram) {
    // Every unlit case, whatever its pattern, lights or shadows, is the same code.
    const Case unlit[] = {{0, true, 0, false, false}, {3, true, 4, true, false}, {7, true, 1, false, true}, {1, true, 4, true, true}};
    for (const Case& c : unlit) EXPECT_EQ(key(c), key(unlit[0])) << c.pattern;
    EXPECT_NE(key({0, false, 0, false, false}), key(unlit[0]));  // lit is not unlit
}

TEST(LitVariantKey, LitCasesThatCompileDifferentlyKeepTheirOwn) {
    const Case lit[] = {{0, false, 4, false, false}, {1, false, 4, false, false}, {7, false, 4, false, false},
                        {0, false, 0, false, false}, {0, false, 1, false, false}, {0, false, 4, true, false},
                        {0, false, 4, false, true},  {0, false, 0, true, true}};
    std::set<uint32_t> keys;
    for (const Case& c : lit) keys.insert(key(c));
    EXPECT_EQ(keys.size(), std::size(lit));
}

} // namespace
} // namespace rm
