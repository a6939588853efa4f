#include "platform/engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

using namespace rm;

namespace {

TEST(SpriteAtlas, EveryIconIsPackedWithoutOverlap) {
    SpriteAtlas atlas = SpriteAtlas::makeGameIcons(32);
    const auto& names = SpriteAtlas::iconNames();
    ASSERT_EQ(atlas.sprites().size(), names.size());
    for (const char* n : {"star", "lock", "heart", "crosshair", "scope", "joystick_base", "joystick_knob", "fire",
                                 "aim", "reload", "crouch", "jump", "grenade", "switch", "pause", "run"})
        EXPECT_NE(atlas.find(n), nullptr) << n;
    EXPECT_EQ(atlas.find("missing"), nullptr);
    EXPECT_EQ(atlas.pixels().size(), size_t(atlas.pageWidth()) * atlas.pageHeight() * 4);

    const auto& s = atlas.sprites();
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_GE(s[i].x, 0);
        EXPECT_LE(s[i].x + s[i].width, atlas.pageWidth());
        EXPECT_LE(s[i].y + s[i].height, atlas.pageHeight());
        EXPECT_FLOAT_EQ(s[i].uvMin.x * atlas.pageWidth(), float(s[i].x));
        for (size_t j = i + 1; j < s.size(); ++j) {
            bool apart = s[i].x + s[i].width <= s[j].x || s[j].x + s[j].width <= s[i].x ||
                         s[i].y + s[i].height <= s[j].y || s[j].y + s[j].height <= s[i].y;
            EXPECT_TRUE(apart) << s[i].name << " / " << s[j].name;
        }
    }
}

// The page the device keeps for the game's life: little more than its sprites.
TEST(SpriteAtlas, ThePageIsLittleMoreThanItsSprites) {
    for (int size : {16, 64}) {
        SpriteAtlas atlas = SpriteAtlas::makeGameIcons(size);
        size_t inked = 0;
        for (const Sprite& s : atlas.sprites()) inked += size_t(s.width + 1) * size_t(s.height + 1);
        const size_t page = size_t(atlas.pageWidth()) * size_t(atlas.pageHeight());
        EXPECT_LT(double(page), 1.2 * double(inked)) << size << ": " << atlas.pageWidth() << "x" << atlas.pageHeight();
    }
}

TEST(SpriteAtlas, IconsHaveInkWhereTheShapeIsAndNoneInTheCorners) {
    SpriteAtlas atlas = SpriteAtlas::makeGameIcons(64);
    for (const Sprite& s : atlas.sprites()) {
        // Sight pictures and the vignette are drawn over the whole view, out to its edges; below.
        if (s.name.rfind("scope_", 0) == 0 || s.name == "vignette") continue;
        int ink = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) ink += atlas.alphaAt(s, x, y) > 128;
        float share = float(ink) / float(s.width * s.height);
        EXPECT_GT(share, 0.03f) << s.name;
        EXPECT_LT(share, 0.9f) << s.name;
        EXPECT_EQ(atlas.alphaAt(s, 0, 0), 0) << s.name;
        EXPECT_EQ(atlas.alphaAt(s, s.width - 1, s.height - 1), 0) << s.name;
        EXPECT_EQ(atlas.pixel(s.x, s.y) >> 8, 0xffffffu) << s.name;  // white, tinted by the image colour
    }
    // Solid shapes are solid in the middle; the star points up (ink above, a notch below).
    for (const char* n : {"star", "heart", "joystick_knob"}) {
        const Sprite* s = atlas.find(n);
        EXPECT_EQ(atlas.alphaAt(*s, s->width / 2, s->height / 2), 255) << n;
    }
    const Sprite* star = atlas.find("star");
    EXPECT_EQ(atlas.alphaAt(*star, 32, 56), 255);
    EXPECT_EQ(atlas.alphaAt(*star, 32, 4), 0);
}

// The damage marks: each one's ink lies towards its side of the ring, an
// eighth of a turn clockwise per mark from straight up.
TEST(SpriteAtlas, EachDamageMarkLeansToItsSide) {
    SpriteAtlas atlas = SpriteAtlas::makeGameIcons(64);
    for (int k = 0; k < 8; ++k) {
        const std::string name = "hit_from_" + std::to_string(k);
        const Sprite* s = atlas.find(name);
        ASSERT_NE(s, nullptr) << name;
        double sx = 0, sy = 0, ink = 0;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) {
                const double a = atlas.alphaAt(*s, x, y) / 255.0;
                sx += a * (x + 0.5 - s->width / 2.0);
                sy += a * (y + 0.5 - s->height / 2.0);  // rows run bottom to top
                ink += a;
            }
        ASSERT_GT(ink, 0.0) << name;
        const double angle = k * 3.14159265358979 / 4.0;
        const double along = (sx * std::sin(angle) + sy * std::cos(angle)) / ink, across = (sx * std::cos(angle) - sy * std::sin(angle)) / ink;
        EXPECT_GT(along, s->width * 0.25) << name;
        EXPECT_NEAR(across, 0.0, s->width * 0.03) << name;
    }
}

// A sight picture is the gun's dark around a clear view: the aim point
// shows the target through a round scope, and an open sight leaves the top
// of the view clear, while a scope darkens its corners.
TEST(SpriteAtlas, SightPicturesKeepTheAimPointAndFrameTheView) {
    SpriteAtlas atlas = SpriteAtlas::makeGameIcons(64);
    struct Case {
        const char* name;
        bool darkCorners;
    };
    for (const Case c : {Case{"scope_iron", false}, Case{"scope_carbine", true}, Case{"scope_long", true}, Case{"scope_tube", true}}) {
        const Sprite* s = atlas.find(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        const int w = s->width, h = s->height;
        // Rows run bottom to top. Just above the aim point the view is clear.
        EXPECT_EQ(atlas.alphaAt(*s, w / 2 + w / 8, h / 2 + h / 8), 0) << c.name;
        EXPECT_EQ(atlas.alphaAt(*s, 0, h - 1) == 255, c.darkCorners) << c.name;
        EXPECT_EQ(atlas.alphaAt(*s, w - 1, h - 1) == 255, c.darkCorners) << c.name;
        EXPECT_EQ(atlas.alphaAt(*s, w / 2, 0), 255) << c.name;  // the gun's dark below
    }
}

// The vignette, stretched over the view: clear in the middle, full on the
// edges, fading between with no hard step, and its corners no stronger
// than its edges' middles (two edges do not add up there).
TEST(SpriteAtlas, TheVignetteFadesFromClearInTheMiddleToFullOnTheEdges) {
    SpriteAtlas atlas = SpriteAtlas::makeGameIcons(64);
    const Sprite* s = atlas.find("vignette");
    ASSERT_NE(s, nullptr);
    const int w = s->width, h = s->height, last = w - 1;
    EXPECT_EQ(atlas.alphaAt(*s, w / 2, h / 2), 0);
    EXPECT_EQ(atlas.alphaAt(*s, w / 2 + w / 6, h / 2 - h / 6), 0) << "a clear middle";
    for (const auto& [x, y] : {std::pair{0, h / 2}, {last, h / 2}, {w / 2, 0}, {w / 2, h - 1}})
        EXPECT_GE(atlas.alphaAt(*s, x, y), 250) << x << "," << y;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, h - 1}, {last, h - 1}})
        EXPECT_LE(atlas.alphaAt(*s, x, y), atlas.alphaAt(*s, 0, h / 2)) << "corner " << x << "," << y;
    // Out from the middle to an edge and to a corner: never darker to lighter, and no step.
    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
        int before = 0, steepest = 0, between = 0;
        for (int k = 0; w / 2 + k * dx < w && h / 2 + k * dy < h; ++k) {
            const int a = atlas.alphaAt(*s, w / 2 + k * dx, h / 2 + k * dy);
            EXPECT_GE(a, before) << "out along " << dx << "," << dy;
            steepest = std::max(steepest, a - before);
            between += a > 20 && a < 235;
            before = a;
        }
        EXPECT_LT(steepest, 40) << "a soft fade along " << dx << "," << dy;
        EXPECT_GT(between, 6) << "a fade, not a band, along " << dx << "," << dy;
    }
}

} // namespace
