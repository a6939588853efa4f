/*
 * Checks the geometry that UI painting produces: where glyph and image quads land, how they are
 * grouped into commands, and how font pages grow and are given back. The first three tests hand
 * the painter a rectangle or a draw item directly. The later ones build a canvas of game objects,
 * step the engine so that it is laid out, and then paint, either through the render system's
 * callback or by calling the painter themselves. Results are read from the batch, whose commands
 * index into shared vertices, or from the null device. Y grows upwards throughout.
 */
#include "RenderFixture.h"

#include "platform/engine/render/UiPainter.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteAtlas.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rm {
namespace {

// Starts inside out, so the first vertex sets both corners. A command with no indices leaves it
// that way, with min above max.
struct Extent {
    Vec2 min{1e9f}, max{-1e9f};
};

// Goes through the command's index range rather than the whole vertex list, so other commands in
// the same batch do not widen the box.
Extent extent(const UiBatch& b, const UiCommand& c) {
    Extent e;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        e.min = glm::min(e.min, b.vertices[b.indices[i]].position);
        e.max = glm::max(e.max, b.vertices[b.indices[i]].position);
    }
    return e;
}

// The base classes are built before the members, so the device exists when the painter is made on
// it. Teardown runs the other way: the painter goes first, while the device owned by the fixture's
// render system is still there.
class UiPainting : public ::testing::Test, public RenderFixture {
protected:
    UiPainter painter{*device};
    UiBatch batch;
    void SetUp() override {
        // Skipping here keeps the test bodies from running, so they can rely on both fonts being
        // present.
        if (!std::filesystem::exists(UiPainter::fontPath("Sans")) || !std::filesystem::exists(UiPainter::fontPath("Serif")))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
};

TEST_F(UiPainting, TextSitsWhereItsAlignmentPutsItInsideItsRectangle) {
    const UiRect r{Vec2(100, 200), Vec2(400, 60)};
    struct Case {
        TextAlignment align;
        float expectLeft;  // where the glyphs start, as a share of the free width
    };
    for (Case c : {Case{TextAlignment::MiddleLeft, 0.0f}, Case{TextAlignment::MiddleCenter, 0.5f},
                   Case{TextAlignment::MiddleRight, 1.0f}}) {
        // Without this the previous case's glyphs would stay in the batch, and commands[0] would
        // no longer be this case's text alone.
        batch.clear();
        painter.text(batch, r, "Howdy, partner", "Serif", 24, Rgba(0, 0, 0, 1), c.align);
        ASSERT_EQ(batch.commands.size(), 1u);
        EXPECT_TRUE(batch.commands[0].alphaTexture);
        Extent e = extent(batch, batch.commands[0]);
        const float width = painter.measure("Howdy, partner", "Serif", 24);
        EXPECT_GT(width, 100.0f);
        EXPECT_LT(width, 300.0f);
        // The free width is what the text leaves of the 400. If the text measured 200, the glyphs
        // would start near 100, 200 and 300 for left, centre and right. The tolerance is there
        // because a glyph's quad need not begin exactly at the pen position.
        EXPECT_NEAR(e.min.x, r.min.x + (r.width() - width) * c.expectLeft, 4.0f);
        EXPECT_GE(e.min.y, r.min.y);
        EXPECT_LE(e.max.y, r.max().y);
        EXPECT_NEAR((e.min.y + e.max.y) * 0.5f, r.center().y, 8.0f);
    }
    // Words wrap to the width; lines run downwards.
    batch.clear();
    // The measured width of two words, plus 2 of slack, becomes the wrap width, so the six words
    // must break into three lines.
    const float line = painter.measure("one two", "Sans", 20);
    painter.text(batch, UiRect{Vec2(0, 0), Vec2(line + 2.0f, 200)}, "one two one two one two", "Sans", 20, Rgba(1.0f),
                 TextAlignment::UpperLeft);
    Extent e = extent(batch, batch.commands[0]);
    EXPECT_LE(e.max.x, line + 3.0f);
    // The text hangs from the top edge at 200, so its lowest point tells the number of lines:
    // below 160 means more than two lines of 20, above 104 means fewer than four lines of 24.
    EXPECT_LT(e.min.y, 200.0f - 2.0f * 20.0f);  // three lines
    EXPECT_GT(e.min.y, 200.0f - 4.0f * 24.0f);
}

TEST_F(UiPainting, FilledImagesShowTheirShareAndSameTextureItemsShareOneCall) {
    UiDrawItem bar;
    bar.rect = UiRect{Vec2(10, 10), Vec2(200, 20)};
    bar.imageType = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;
    painter.paintItem(bar, batch);
    // The batch is not cleared between these paints: the three bars must pile up in it for the
    // single-command check below.
    bar.fillOrigin = Image::kOriginRight;
    painter.paintItem(bar, batch);
    bar.fillMethod = FillMethod::Vertical;
    bar.fillOrigin = Image::kOriginBottom;
    painter.paintItem(bar, batch);
    ASSERT_EQ(batch.commands.size(), 1u);  // three plain rectangles, one call
    // Gives the corners of the q-th rectangle painted, counting on four vertices for each plain
    // rectangle, in paint order.
    auto quadX = [&](int q) {
        Vec2 lo(1e9f), hi(-1e9f);
        for (int k = 0; k < 4; ++k) {
            lo = glm::min(lo, batch.vertices[size_t(q * 4 + k)].position);
            hi = glm::max(hi, batch.vertices[size_t(q * 4 + k)].position);
        }
        return std::make_pair(lo, hi);
    };
    // A quarter of the 200 width is 50: from the left the bar ends at 10 + 50 = 60, from the right
    // it starts at 210 - 50 = 160. Filled from the bottom, a quarter of the 20 height ends at 10 +
    // 5 = 15.
    EXPECT_FLOAT_EQ(quadX(0).second.x, 60.0f);
    EXPECT_FLOAT_EQ(quadX(1).first.x, 160.0f);
    EXPECT_FLOAT_EQ(quadX(2).second.y, 15.0f);

    batch.clear();
    UiDrawItem ring = bar;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.5f;
    ring.sprite = "reload";
    painter.paintItem(ring, batch);
    ASSERT_EQ(batch.commands.size(), 1u);
    EXPECT_NE(batch.commands[0].texture, 0u);
    // The icon page went to the device; the painter keeps only where each sprite sits.
    ASSERT_NE(painter.icons(), nullptr);
    EXPECT_TRUE(painter.icons()->pixels().empty());
    EXPECT_NE(painter.icons()->find("reload"), nullptr);
    ring.fillAmount = 0.0f;
    painter.paintItem(ring, batch);
    EXPECT_EQ(batch.commands.size(), 1u);  // nothing for an empty fill
}

TEST_F(UiPainting, SeeThroughItemsPaintNothingAndFaintOnesStill) {
    struct Case {
        UiDrawKind kind;
        float alpha;
        bool painted;
    };
    // The cut-off for images lies between alpha 0.001 and 0.01, so an item that is nearly but not
    // quite transparent is dropped too.
    for (Case c : {Case{UiDrawKind::Image, 0.0f, false}, Case{UiDrawKind::Image, 0.001f, false},
                   Case{UiDrawKind::Image, 0.01f, true}, Case{UiDrawKind::Text, 0.0f, false},
                   Case{UiDrawKind::Text, 0.5f, true}}) {
        batch.clear();
        UiDrawItem item;
        item.kind = c.kind;
        item.rect = UiRect{Vec2(10, 10), Vec2(300, 200)};
        item.color = Color(1, 1, 1, c.alpha);
        item.string = "Fire";
        item.font = "Sans";
        item.fontSizePixels = 24;
        painter.paintItem(item, batch);
        EXPECT_EQ(!batch.commands.empty(), c.painted) << int(c.kind) << " at alpha " << c.alpha;
        EXPECT_EQ(!batch.vertices.empty(), c.painted);
    }
}

TEST_F(UiPainting, TheEnginesCanvasesReachTheFrameBackToFront) {
    UiSystem ui(te.engine());
    ui.setScreenSize(1280, 720);
    // The render system calls this while drawing a frame, so te.step() alone takes the canvas
    // through layout and painting to the device.
    render->setUiPainter([this](UiBatch& b, RenderDevice&) { painter.paint(te.engine(), b); });
    GameObject* canvas = object("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretchToParent();
    GameObject* panel = object("Panel", canvas);
    auto* pr = panel->addComponent<RectTransform>();
    pr->sizeDelta = Vec2(300, 100);
    panel->addComponent<Image>()->color = Color(0.9f, 0.85f, 0.7f, 1);
    GameObject* label = object("Label", panel);
    auto* lr = label->addComponent<RectTransform>();
    lr->sizeDelta = Vec2(300, 100);
    auto* text = label->addComponent<Text>();
    text->text = "WANTED";
    text->font = Text::kSerif;
    text->fontSize = 40;
    te.step();
    const UiBatch& drawn = device->ui();
    ASSERT_EQ(drawn.commands.size(), 2u);
    EXPECT_FALSE(drawn.commands[0].alphaTexture);  // the panel first
    EXPECT_TRUE(drawn.commands[1].alphaTexture);   // then its label over it
    Extent e = extent(drawn, drawn.commands[1]);
    // The label is 300x100 and centred on the 1280x720 screen, so its glyphs must lie within 490
    // to 790 across and 310 to 410 up.
    EXPECT_GT(e.min.x, 640.0f - 150.0f);
    EXPECT_LT(e.max.x, 640.0f + 150.0f);
    EXPECT_GT(e.min.y, 360.0f - 50.0f);
    EXPECT_LT(e.max.y, 360.0f + 50.0f);
    // The callback captures this fixture, whose painter is destroyed before the render system that
    // holds the callback. Clearing it leaves no reference to a dead painter.
    render->setUiPainter({});
}

// A big label late in the batch outgrows its font's page, moving the
// texture coordinates of every glyph painted before it: the batch must be
// the one painted with the page at its final size.
TEST_F(UiPainting, ABatchWhosePageGrewReadsItAtItsFinalSize) {
    UiSystem ui(te.engine());
    ui.setScreenSize(1280, 720);
    GameObject* canvas = object("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretchToParent();
    // Both labels share a font and size, and so a page. The short one is painted first, so its
    // coordinates are the ones at risk when the long one needs more room.
    const char* texts[] = {"RED", "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789"};
    for (const char* t : texts) {
        GameObject* label = object("Label", canvas);
        label->addComponent<RectTransform>()->sizeDelta = Vec2(1200, 700);
        auto* text = label->addComponent<Text>();
        text->text = t;
        text->font = Text::kSerif;
        text->fontSize = 110;
    }
    te.step();  // lays the labels out
    UiBatch first, again;
    painter.paint(te.engine(), first);
    // The first paint already brought in the glyphs, so the page keeps its size here and this
    // batch serves as the reference.
    painter.paint(te.engine(), again);  // nothing new to draw this time
    ASSERT_EQ(first.vertices.size(), again.vertices.size());
    // Four vertices for a glyph, and 62 visible characters in the long text: more than 240
    // vertices shows that the long label was really painted and not dropped.
    ASSERT_GT(first.vertices.size(), 4u * 60u);
    for (size_t i = 0; i < first.vertices.size(); ++i) {
        EXPECT_EQ(first.vertices[i].uv, again.vertices[i].uv) << i;
        EXPECT_EQ(first.vertices[i].position, again.vertices[i].position) << i;
    }
}

// The title of a screen left behind gives its page back after half a
// minute of frames, and draws the same quads when it is shown again.
TEST_F(UiPainting, AFontSizeNobodyPaintsGivesItsPageBackAndComesBackTheSame) {
    UiSystem ui(te.engine());
    ui.setScreenSize(1280, 720);
    GameObject* canvas = object("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretchToParent();
    auto label = [&](const char* name, const char* words, float size) {
        GameObject* o = object(name, canvas);
        o->addComponent<RectTransform>()->sizeDelta = Vec2(1200, 300);
        auto* t = o->addComponent<Text>();
        t->text = words;
        t->font = Text::kSerif;
        t->fontSize = size;
        return o;
    };
    GameObject* title = label("Title", "RED MESA", 110);
    label("Line", "Press start", 24);
    te.step();  // lays the labels out
    UiBatch first;
    painter.paint(te.engine(), first);
    // The two labels use the same font at sizes 110 and 24, so pages are kept per size as well as
    // per font.
    ASSERT_EQ(painter.fontPages(), 2u);
    const size_t textures = device->liveTextures();

    title->setActive(false);
    te.step();
    UiBatch batch;
    // Idleness is counted in paints, not in time, so painting in a loop without stepping the
    // engine is enough. The 256 extra paints free the test from the exact paint at which the page
    // is dropped.
    for (uint64_t i = 0; i < UiPainter::kIdlePaints + 256; ++i) {
        batch.clear();
        painter.paint(te.engine(), batch);
    }
    EXPECT_EQ(painter.fontPages(), 1u);  // the line, painted every frame, keeps its page
    // Giving the page back must also free its texture on the device, not just the painter's record
    // of it.
    EXPECT_EQ(device->liveTextures(), textures - 1);

    title->setActive(true);
    te.step();
    UiBatch again;
    painter.paint(te.engine(), again);
    EXPECT_EQ(painter.fontPages(), 2u);
    ASSERT_EQ(again.vertices.size(), first.vertices.size());
    for (size_t i = 0; i < first.vertices.size(); ++i) {
        // The page was rebuilt from nothing for the same glyphs, so both the layout and the places
        // on the page must come out as before.
        EXPECT_EQ(again.vertices[i].position, first.vertices[i].position) << i;
        EXPECT_EQ(again.vertices[i].uv, first.vertices[i].uv) << i;
    }
}

} // namespace
} // namespace rm
