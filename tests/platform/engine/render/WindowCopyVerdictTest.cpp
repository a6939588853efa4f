// The verdict on the probe of the world's copy onto the window: a pure red
// copied onto it, read back. Only a window alike everywhere may take the
// scanline copy (as it stands, or with red and blue exchanged): one whose
// tiles went down different paths would show squares of the wrong colour.

#include "platform/engine/render/GlRenderDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace rm {
namespace {

using WindowCopy = GlRenderDevice::WindowCopy;

std::vector<uint8_t> window(size_t pixels, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < pixels; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return rgba;
}

TEST(WindowCopyVerdict, OnlyAWindowAlikeEverywhereTakesTheScanlineCopy) {
    struct Case {
        const char* what;
        std::vector<uint8_t> rgba;
        WindowCopy verdict;
    };
    std::vector<Case> cases = {
        {"red everywhere", window(4096, 255, 0, 0), WindowCopy::Plain},
        {"within the driver's rounding", window(4096, 254, 1, 2), WindowCopy::Plain},
        {"blue everywhere", window(4096, 0, 0, 255), WindowCopy::SwappedRedBlue},
        {"neither: grey", window(4096, 128, 128, 128), WindowCopy::General},
        {"a dim red is not the copy", window(4096, 240, 0, 0), WindowCopy::General},
        {"nothing read", {}, WindowCopy::General},
    };
    // Tiles of both kinds: the picture would be a checkerboard.
    std::vector<uint8_t> mixed = window(4096, 255, 0, 0);
    for (size_t i = 0; i < 64; ++i) mixed[i * 4] = 0, mixed[i * 4 + 2] = 255;
    cases.push_back({"one row swapped", mixed, WindowCopy::General});
    std::vector<uint8_t> oneOff = window(4096, 0, 0, 255);
    oneOff[4 * 4095 + 1] = 40;
    cases.push_back({"a single pixel off", oneOff, WindowCopy::General});
    for (const Case& c : cases) EXPECT_EQ(GlRenderDevice::judgeWindowCopy(c.rgba), c.verdict) << c.what;
}

} // namespace
} // namespace rm
