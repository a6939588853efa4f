/*
 * Checks how canvas elements turn into screen rectangles, draw items and reported state. Each test
 * builds its own scene of a given pixel size, adds elements below a canvas, then compares computed
 * results with numbers worked out by hand. The parameterised suite covers the canvas scale factor
 * alone; the layout tests then rely on that factor for their positions. Screen coordinates start
 * at the bottom left, while window coordinates start at the top.
 */
#include "UiTestScene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

using namespace rm;
using rmtest::UiTestScene;

namespace {

struct ScaleCase {
    const char* what;
    int w, h;
    float displayScale;
    CanvasScaleMode mode;
    // 0 follows the width, 1 the height, and values between blend the two. Only
    // ScaleWithScreenSize uses it: the FitReference rows set it to the side that does not win.
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheScreen) {
    const ScaleCase& c = GetParam();
    UiTestScene s(c.w, c.h);
    s.ui->setDisplayScale(c.displayScale);
    auto* canvas = s.canvas()->getComponent<Canvas>();
    canvas->scaleMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.what;
}

// The reference is 1280 x 720. For 2560 x 720 the side ratios are 2 and 1, so a match of 0.5 gives
// 2^0.5 * 1^0.5 = 1.414, not the plain average 1.5. Fit takes the smaller ratio: 2560 x 1080 gives
// min(2, 1.5) = 1.5, and 1024 x 768 gives min(0.8, 1.07) = 0.8. Tests are named by index because
// gtest names cannot hold the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasScale,
    ::testing::Values(
        ScaleCase{"reference size", 1280, 720, 1, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
        ScaleCase{"double on both sides", 2560, 1440, 1, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 2},
        ScaleCase{"match width ignores the height", 2560, 720, 1, CanvasScaleMode::ScaleWithScreenSize, 0, 2},
        ScaleCase{"match height ignores the width", 2560, 720, 1, CanvasScaleMode::ScaleWithScreenSize, 1, 1},
        ScaleCase{"half way blends in log space", 2560, 720, 1, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.41421356f},
        ScaleCase{"HiDPI screens scale by their pixels", 2560, 1440, 2, CanvasScaleMode::ScaleWithScreenSize, 0, 2},
        ScaleCase{"constant pixel size follows the display scale", 2560, 1440, 2, CanvasScaleMode::ConstantPixelSize, 0, 2},
        ScaleCase{"constant pixel size on a plain display", 2560, 1440, 1, CanvasScaleMode::ConstantPixelSize, 0, 1},
        ScaleCase{"fit takes the height of a wide screen", 2560, 1080, 1, CanvasScaleMode::FitReference, 0, 1.5f},
        ScaleCase{"fit takes the width of a square screen", 1024, 768, 1, CanvasScaleMode::FitReference, 1, 0.8f}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return "case" + std::to_string(i.index); });

TEST(UiLayout, AnchoredElementOnAScaledCanvas) {
    UiTestScene s(2560, 1440);  // factor 2
    GameObject* c = s.canvas();
    GameObject* e = s.element(c, "e", {10, 20}, {100, 50});
    UiRect r = RectTransform::of(*e)->screenRect();
    // Canvas centre, plus the offset times 2, less half the scaled size, as the pivot is central:
    // the minimum is (1200, 710).
    EXPECT_EQ(r.min, Vec2(1280 + 20 - 100, 720 + 40 - 50));
    EXPECT_EQ(r.size, Vec2(200, 100));
}

TEST(UiLayout, StretchedCornerAnchoredAndScaledChildren) {
    UiTestScene s(1280, 720);
    GameObject* c = s.canvas();
    // Once the anchors span the parent, the size is added to the parent's: 1280 - 40 = 1240 and
    // 720 - 20 = 700, leaving margins of 20 and 10.
    GameObject* panel = s.element(c, "panel", {0, 0}, {-40, -20});
    auto* prt = RectTransform::of(*panel);
    prt->anchorMin = Vec2(0);
    prt->anchorMax = Vec2(1);
    EXPECT_EQ(prt->screenRect(), (UiRect{{20, 10}, {1240, 700}}));

    // Bottom-left corner, pivot at its own corner.
    GameObject* corner = s.element(panel, "corner", {5, 5}, {30, 30});
    auto* crt = RectTransform::of(*corner);
    crt->anchorMin = crt->anchorMax = crt->pivot = Vec2(0);
    EXPECT_EQ(crt->screenRect(), (UiRect{{25, 15}, {30, 30}}));

    // Scaling the panel by 2 about its centre doubles it and everything in it.
    prt->setLocalScale({2, 2});
    // The centre stays at (640, 360), so the minimum is 640 - 1240 = -600 and 360 - 700 = -340.
    EXPECT_EQ(prt->screenRect(), (UiRect{{-600, -340}, {2480, 1400}}));
    // The child's offset of 5 from the panel's corner doubles too: -600 + 10 = -590 and -340 + 10
    // = -330.
    EXPECT_EQ(crt->screenRect(), (UiRect{{-590, -330}, {60, 60}}));
    EXPECT_EQ(crt->frame().unitScale, 2.0f);
}

TEST(UiLayout, WindowPixelsFlipIntoScreenPixels) {
    UiTestScene s(1280, 720);
    EXPECT_EQ(s.ui->fromWindow({100, 0}), Vec2(100, 720));
    EXPECT_EQ(s.ui->fromWindow({100, 700}), Vec2(100, 20));
}

TEST(UiLayout, ScreenPositionRoundTrips) {
    UiTestScene s(2560, 1440);
    GameObject* e = s.element(s.canvas(), "e", {0, 0}, {10, 10});
    auto* rt = RectTransform::of(*e);
    rt->setScreenPosition({300, 400});
    EXPECT_EQ(rt->screenPosition(), Vec2(300, 400));
    // Anchored positions are in canvas units from the centre anchor, so the pixel distance is
    // divided by the factor 2, giving (-490, -160).
    EXPECT_EQ(rt->anchoredPosition, Vec2((300 - 1280) / 2.0f, (400 - 720) / 2.0f));
}

TEST(UiDrawList, BackToFrontWithTintsAndNestedGroupAlpha) {
    UiTestScene s;
    GameObject* c = s.canvas();
    GameObject* a = s.element(c, "a", {0, 0}, {100, 100});
    GameObject* b = s.element(c, "b", {0, 0}, {100, 100});
    auto* btn = b->addComponent<Button>();
    GameObject* label = s.element(b, "label", {0, 0}, {100, 100}, false);
    label->addComponent<Text>()->text = "Play";
    a->addComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = s.element(a, "inner", {0, 0}, {10, 10});
    inner->addComponent<CanvasGroup>()->alpha = 0.5f;

    // Parents come before their children and siblings follow in order: a, inner, b, label. Group
    // alphas multiply down the tree, so inner gets 0.5 * 0.5 = 0.25.
    auto items = UiDrawList::build(s.t.engine());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object, a);
    EXPECT_EQ(items[1].object, inner);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
    EXPECT_EQ(items[2].object, b);
    EXPECT_EQ(items[3].kind, UiDrawKind::Text);
    EXPECT_EQ(items[3].string, "Play");

    btn->interactable = false;
    items = UiDrawList::build(s.t.engine());
    EXPECT_EQ(items[2].color, btn->disabledColor);

    // Bringing the first element to the front draws it last.
    RectTransform::of(*a)->setAsLastSibling();
    items = UiDrawList::build(s.t.engine());
    // The whole subtree moves with a, so its child inner is now last, not a itself.
    EXPECT_EQ(items.back().object, inner);
}

TEST(UiDrawList, InactiveAndDisabledElementsAreNotDrawn) {
    UiTestScene s;
    GameObject* c = s.canvas();
    GameObject* a = s.element(c, "a", {0, 0}, {100, 100});
    GameObject* b = s.element(c, "b", {0, 0}, {100, 100});
    a->setActive(false);
    b->getComponent<Image>()->setEnabled(false);
    EXPECT_TRUE(UiDrawList::build(s.t.engine()).empty());
    c->setActive(false);
    // Here a is active itself, yet its inactive canvas still hides it; b's image remains disabled.
    a->setActive(true);
    EXPECT_TRUE(UiDrawList::build(s.t.engine()).empty());
}

TEST(UiDescribe, ElementsReportTheirState) {
    UiTestScene s;
    GameObject* c = s.canvas();
    auto* text = s.element(c, "t", {0, 0}, {1, 1}, false)->addComponent<Text>();
    text->text = "12.3 %";
    auto* bar = s.element(c, "bar", {0, 0}, {1, 1})->getComponent<Image>();
    bar->type = ImageType::Filled;
    // Beyond the full amount, so it is held at 1.
    bar->setFillAmount(1.7f);
    auto* slider = s.element(c, "s", {0, 0}, {1, 1})->addComponent<Slider>();
    // The maximum goes up first, so that 4 is within the range when it is set.
    slider->setMaxValue(10);
    slider->setValue(4);
    auto* toggle = s.element(c, "tg", {0, 0}, {1, 1})->addComponent<Toggle>();
    toggle->setIsOn(false);
    GameObject* bo = s.element(c, "b", {0, 0}, {1, 1});
    auto* button = bo->addComponent<Button>();
    // The button's own flag is left alone: it must report the state it gets through the group,
    // while still counting as active.
    bo->addComponent<CanvasGroup>()->interactable = false;

    auto fields = [](const Component* comp) {
        rmtest::FlatDescriber d;
        comp->describe(d);
        return d.fields;
    };
    EXPECT_EQ(fields(text)["text"], "12.3 %");
    EXPECT_EQ(fields(bar)["fillAmount"], "1");
    EXPECT_EQ(fields(slider)["value"], "4");
    EXPECT_EQ(fields(toggle)["isOn"], "false");
    EXPECT_EQ(fields(button)["interactable"], "false");
    EXPECT_EQ(fields(button)["active"], "true");
}

} // namespace
