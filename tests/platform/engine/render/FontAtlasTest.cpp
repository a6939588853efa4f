/*
 * Compares glyphs that FontAtlas draws on demand with the same glyphs baked all at once by
 * stb_truetype, then checks when drawing happens and what page growth does to earlier glyphs.
 * Asking for a glyph draws it on the page, while measuring must not. Pages are read back as one
 * coverage byte per pixel, and texture coordinates are turned into pixel positions with the page
 * size of the moment they were taken. Each test skips when the fonts are absent.
 */
#include "platform/engine/render/FontAtlas.h"
#include "platform/engine/render/UiPainter.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rm {
namespace {

bool haveFonts() {
    return std::filesystem::exists(UiPainter::fontPath("Sans")) && std::filesystem::exists(UiPainter::fontPath("Serif"));
}

// stb's whole-set baker, as the pages were made before: the pixels and
// metrics a glyph drawn on demand must match.
struct WholeSet {
    int size = 0;
    std::vector<unsigned char> alpha;
    // One entry for each code point from 32 to 255, so a character's entry is at cp - 32.
    std::vector<stbtt_bakedchar> chars = std::vector<stbtt_bakedchar>(224);
    WholeSet(const std::string& path, float px) {
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The baker returns a positive number only when all 224 characters fit. Otherwise the page
        // side doubles, 256 to 512 and so on, and the bake starts over.
        for (size = 256; size <= 4096; size *= 2) {
            alpha.assign(size_t(size) * size_t(size), 0);
            if (stbtt_BakeFontBitmap(data.data(), 0, px, alpha.data(), size, size, 32, 224, chars.data()) > 0) break;
        }
    }
};

// The page's coverage at pixel x, y counted from the top row.
int coverageAt(const FontAtlas& a, const std::vector<uint8_t>& page, int x, int y) {
    // Coverage rows are stored bottom first, hence the flip: on a page 256 high, y = 0 reads
    // stored row 255.
    return page[size_t(a.pageHeight() - 1 - y) * size_t(a.pageWidth()) + size_t(x)];
}

TEST(FontAtlas, GlyphsDrawnOnDemandMatchTheWholeSetBakerPixelForPixel) {
    if (!haveFonts()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Case {
        const char* font;
        float px;
        std::string text;
    };
    for (const Case& c : {Case{"Serif", 110, "RED MESA"}, Case{"Sans", 34, "A tale of the frontier"},
                          Case{"Sans", 28, "\xc3\xa9\xc3\xb1 ?~{}g|"}, Case{"SansBold", 12, "0123456789 $"}}) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(int(c.px)));
        WholeSet ref(UiPainter::fontPath(c.font), c.px);
        auto atlas = FontAtlas::bake(UiPainter::fontPath(c.font), c.px);
        ASSERT_TRUE(atlas);
        // No increment here: nextCodepoint moves i past the character it reads, which may take
        // several bytes in UTF-8.
        for (size_t i = 0; i < c.text.size();) {
            const uint32_t cp = FontAtlas::nextCodepoint(c.text, i);
            const FontAtlas::Glyph g = atlas->glyph(cp);
            const stbtt_bakedchar& b = ref.chars[cp - 32];
            EXPECT_FLOAT_EQ(g.advance, b.xadvance) << cp;
            EXPECT_FLOAT_EQ(g.x0, b.xoff) << cp;
            EXPECT_FLOAT_EQ(g.y0, b.yoff) << cp;
            const int w = b.x1 - b.x0, h = b.y1 - b.y0;
            EXPECT_FLOAT_EQ(g.x1 - g.x0, float(w)) << cp;
            EXPECT_FLOAT_EQ(g.y1 - g.y0, float(h)) << cp;
        }
        // Every glyph's box on the page holds the reference's pixels.
        const std::vector<uint8_t> page = atlas->coverage();
        int inked = 0, differing = 0;
        // The first pass has already drawn all these glyphs, so the page copied above is complete
        // and its size no longer changes while the boxes are compared.
        for (size_t i = 0; i < c.text.size();) {
            const uint32_t cp = FontAtlas::nextCodepoint(c.text, i);
            const FontAtlas::Glyph g = atlas->glyph(cp);
            const stbtt_bakedchar& b = ref.chars[cp - 32];
            // u0 and v0 are fractions of the page; scaling by its size and adding 0.5 before
            // truncating rounds to the nearest pixel instead of falling one short on a float
            // error.
            const int px = int(g.u0 * float(atlas->pageWidth()) + 0.5f), py = int(g.v0 * float(atlas->pageHeight()) + 0.5f);
            for (int y = 0; y < b.y1 - b.y0; ++y)
                for (int x = 0; x < b.x1 - b.x0; ++x) {
                    const int want = ref.alpha[size_t(b.y0 + y) * size_t(ref.size) + size_t(b.x0 + x)];
                    inked += want > 0;
                    differing += coverageAt(*atlas, page, px + x, py + y) != want;
                }
        }
        // Two blank boxes would match as well, so some reference pixels must carry ink for the
        // comparison to mean anything.
        EXPECT_GT(inked, 20);
        EXPECT_EQ(differing, 0);
        // What the whole set took against what the page holds now.
        EXPECT_LT(size_t(atlas->pageWidth()) * size_t(atlas->pageHeight()), size_t(ref.size) * size_t(ref.size));
    }
}

TEST(FontAtlas, MeasuringDrawsNothingAndOnlyTheLettersAskedForAreDrawn) {
    if (!haveFonts()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto atlas = FontAtlas::bake(UiPainter::fontPath("Serif"), 110);
    ASSERT_TRUE(atlas);
    const uint64_t before = atlas->revision();
    EXPECT_GT(atlas->measure("RED MESA"), 300.0f);
    EXPECT_EQ(atlas->drawnGlyphs(), 0);
    EXPECT_EQ(atlas->revision(), before);
    // Eight characters but seven glyphs: the second E finds the one already drawn.
    for (char ch : std::string("RED MESA")) atlas->glyph(uint32_t(ch));
    EXPECT_EQ(atlas->drawnGlyphs(), 7);  // R E D space M S A
    EXPECT_GT(atlas->revision(), before);
    // Anything past Latin-1 is the question mark, drawn once.
    const FontAtlas::Glyph& q = atlas->glyph('?');
    // Equal addresses show that both code points share one entry, so the count goes from 7 to 8
    // and not 9.
    EXPECT_EQ(&atlas->glyph(0x20ac), &q);
    EXPECT_EQ(atlas->drawnGlyphs(), 8);
}

TEST(FontAtlas, AGrowingPageKeepsEveryGlyphWhereItWas) {
    if (!haveFonts()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto atlas = FontAtlas::bake(UiPainter::fontPath("Serif"), 110);
    ASSERT_TRUE(atlas);
    // Copied by value, because growth changes the stored v0 and the old one is needed below.
    const FontAtlas::Glyph r = atlas->glyph('R');
    const int height = atlas->pageHeight();
    const std::vector<uint8_t> early = atlas->coverage();
    EXPECT_FALSE(atlas->takeGrown());
    // At 110 pixels the 224 glyphs need more room than the page starts with, which forces it to
    // grow.
    for (uint32_t cp = 32; cp < 256; ++cp) atlas->glyph(cp);
    EXPECT_GT(atlas->pageHeight(), height);
    EXPECT_TRUE(atlas->takeGrown());
    EXPECT_FALSE(atlas->takeGrown());  // told once
    // The coordinates moved with the height; the pixels stayed.
    const FontAtlas::Glyph& now = atlas->glyph('R');
    EXPECT_FLOAT_EQ(now.u0, r.u0);
    // The row from the top is what stays fixed: v0 = 0.5 on a page 256 high and 0.25 on one 512
    // high both mean row 128.
    EXPECT_NEAR(now.v0 * float(atlas->pageHeight()), r.v0 * float(height), 1e-3f);
    const std::vector<uint8_t> late = atlas->coverage();
    const int x0 = int(r.u0 * float(atlas->pageWidth()) + 0.5f), y0 = int(r.v0 * float(height) + 0.5f);
    int same = 0, inked = 0;
    for (int y = y0; y < y0 + int(r.y1 - r.y0); ++y)
        for (int x = x0; x < x0 + int(r.x1 - r.x0); ++x) {
            // The early copy must be flipped with the old height, while coverageAt uses the new
            // one. Row 0 from the top is stored row 255 at height 256 but 511 at 512.
            const int a = early[size_t(height - 1 - y) * size_t(atlas->pageWidth()) + size_t(x)];
            inked += a > 0;
            same += a == coverageAt(*atlas, late, x, y);
        }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(same, int(r.x1 - r.x0) * int(r.y1 - r.y0));
}

} // namespace
} // namespace rm
