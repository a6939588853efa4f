#include "UiTestScene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiNavigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rm;
using rmtest::UiTestScene;

namespace {

using D = UiDirection;

// A 3 x 3 grid of buttons, 200 apart, named by row and column from the top
// left ("b00" .. "b22"); each counts its clicks.
struct GridScene : UiTestScene {
    GameObject* c = canvas();
    GameObject* b[3][3] = {};
    int clicks[3][3] = {};
    UiNavigator& nav = ui->navigator();

    GridScene() {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) {
                std::string name = "b" + std::to_string(r) + std::to_string(k);
                b[r][k] = element(c, name.c_str(), {-200.0f + 200.0f * float(k), 200.0f - 200.0f * float(r)}, {120, 60});
                b[r][k]->addComponent<Button>()->onClick.addListener([this, r, k] { ++clicks[r][k]; });
            }
    }
    Button* button(int r, int k) { return b[r][k]->getComponent<Button>(); }
    std::string sel() const { return nav.selected() ? nav.selected()->name() : "(none)"; }
    // The first move only shows the highlight; from then on moves move.
    void reveal() {
        nav.move(D::Down);
        ASSERT_TRUE(nav.highlighted());
    }
};

TEST(UiNavigator, MovesPickTheNearestButtonThatWay) {
    struct Case {
        const char* from;
        D direction;
        const char* to;
    };
    for (const Case& c : {
             Case{"b11", D::Up, "b01"},    Case{"b11", D::Down, "b21"},  Case{"b11", D::Left, "b10"},
             Case{"b11", D::Right, "b12"}, Case{"b00", D::Right, "b01"}, Case{"b00", D::Down, "b10"},
             Case{"b22", D::Up, "b12"},    Case{"b22", D::Left, "b21"},
             // Nothing that way: the selection stays (no wrap).
             Case{"b00", D::Up, "b00"},    Case{"b00", D::Left, "b00"},  Case{"b22", D::Right, "b22"},
             Case{"b20", D::Down, "b20"},
         }) {
        GridScene s;
        s.reveal();
        ASSERT_TRUE(s.nav.select(s.t->find(std::string("Canvas/") + c.from))) << c.from;
        s.nav.move(c.direction);
        EXPECT_EQ(s.sel(), c.to) << c.from << " " << int(c.direction);
    }
}

TEST(UiNavigator, TheConeBeatsACloserButtonOffToTheSide) {
    UiTestScene s;
    GameObject* c = s.canvas();
    GameObject* from = s.element(c, "from", {0, 0}, {60, 40});
    // Right: one close but well below (outside the cone), one far and level.
    GameObject* below = s.element(c, "below", {150, -200}, {60, 40});
    GameObject* level = s.element(c, "level", {500, 20}, {60, 40});
    // Far out to the side (beyond three times sideways): never "right".
    GameObject* aside = s.element(c, "aside", {40, 300}, {60, 40});
    for (GameObject* o : {from, below, level, aside}) o->addComponent<Button>();
    UiNavigator& nav = s.ui->navigator();
    nav.showHighlight();
    ASSERT_TRUE(nav.select(from));
    nav.move(D::Right);
    EXPECT_EQ(nav.selected(), level);
    level->setActive(false);
    nav.select(from);
    nav.move(D::Right);
    EXPECT_EQ(nav.selected(), below) << "outside the cone is still that way when nothing is inside";
    below->setActive(false);
    nav.select(from);
    EXPECT_FALSE(nav.move(D::Right));
    EXPECT_EQ(nav.selected(), from);
}

TEST(UiNavigator, SkipsInactiveNotInteractableCoveredOffScreenAndNonNavigableButtons) {
    GridScene s;
    s.reveal();
    auto selectable = [&](int r, int k) { return s.nav.isSelectable(s.b[r][k]); };
    EXPECT_TRUE(selectable(1, 1));
    s.b[1][1]->setActive(false);
    EXPECT_FALSE(selectable(1, 1)) << "inactive";
    s.button(1, 2)->interactable = false;
    EXPECT_FALSE(selectable(1, 2)) << "not interactable";
    s.nav.select(s.b[1][0]);
    s.nav.move(D::Right);
    EXPECT_NE(s.sel(), "b11");
    EXPECT_NE(s.sel(), "b12");

    s.button(1, 2)->interactable = true;
    GameObject* group = s.element(s.c, "group", {0, 0}, {0, 0}, false);
    s.b[1][2]->setParent(group, false);
    auto* g = group->addComponent<CanvasGroup>();
    g->interactable = false;
    EXPECT_FALSE(selectable(1, 2)) << "not interactable through a group";
    g->interactable = true;
    g->navigable = false;
    EXPECT_FALSE(selectable(1, 2)) << "a play control, kept out of navigation";
    g->navigable = true;
    EXPECT_TRUE(selectable(1, 2));

    // Covered: a panel drawn over the middle column.
    GameObject* cover = s.element(s.c, "cover", {0, 0}, {160, 720});
    EXPECT_FALSE(selectable(0, 1));
    EXPECT_FALSE(selectable(2, 1));
    s.nav.select(s.b[0][0]);
    s.nav.move(D::Right);
    EXPECT_EQ(s.sel(), "b02") << "b01 lies under the cover";
    cover->getComponent<Image>()->raycastTarget = false;  // see-through decoration covers nothing
    EXPECT_TRUE(selectable(2, 1));

    // Off screen.
    RectTransform::of(*s.b[2][2])->anchoredPosition = {900, 0};
    EXPECT_FALSE(selectable(2, 2));
    EXPECT_EQ(s.nav.selectables().size(), 7u);  // nine, less b11 and b22
    EXPECT_FALSE(s.nav.select(s.b[2][2]));
    EXPECT_EQ(s.sel(), "b02") << "a refused select keeps the selection";
}

TEST(UiNavigator, TheFirstMoveShowsTheDefaultTheTopLeftOfTheFrontCanvas) {
    GridScene s;
    EXPECT_FALSE(s.nav.highlighted());
    EXPECT_EQ(s.nav.selected(), nullptr);
    EXPECT_TRUE(s.nav.submit() == false);
    EXPECT_EQ(s.sel(), "b00") << "a submit with nothing selected selects, it does not press";
    EXPECT_EQ(s.clicks[0][0], 0);
    EXPECT_TRUE(s.nav.highlighted());

    // A dialog on a canvas drawn above: its buttons come first.
    s.nav.clearSelection();
    GameObject* front = s.canvas("Front", {1280, 720}, 5);
    GameObject* no = s.element(front, "No", {100, -50}, {100, 50});
    GameObject* yes = s.element(front, "Yes", {-100, -50}, {100, 50});
    no->addComponent<Button>();
    yes->addComponent<Button>();
    s.nav.move(D::Right);
    EXPECT_EQ(s.sel(), "Yes") << "left of the same row";
    front->setActive(false);
    s.nav.move(D::Right);
    EXPECT_EQ(s.sel(), "b00") << "the dialog went: the default of what is left";

    // Nothing selectable at all: nothing selected, no highlight.
    s.c->setActive(false);
    EXPECT_FALSE(s.nav.move(D::Down));
    EXPECT_EQ(s.nav.selected(), nullptr);
    EXPECT_FALSE(s.nav.highlighted());
}

TEST(UiNavigator, ASelectionThatDiesOrHidesGivesWayToTheDefault) {
    GridScene s;
    s.reveal();
    s.nav.select(s.b[2][2]);
    s.t->destroy(s.b[2][2]);
    s.t.step();  // gone for good at the end of the frame
    EXPECT_EQ(s.nav.selected(), nullptr);
    s.nav.move(D::Up);
    EXPECT_EQ(s.sel(), "b00");

    s.nav.select(s.b[1][1]);
    s.b[1][1]->setActive(false);
    s.nav.refresh();  // the app does this once a frame
    EXPECT_EQ(s.sel(), "b00");

    // Destroyed but not yet freed reads as gone too.
    s.nav.select(s.b[0][1]);
    s.t->destroy(s.b[0][1]);
    EXPECT_EQ(s.nav.selected(), nullptr);
    s.nav.move(D::Right);
    EXPECT_EQ(s.sel(), "b00");
}

TEST(UiNavigator, SubmitTapsTheSelectionOnceAndOnlyWhenItCanReact) {
    GridScene s;
    s.nav.submit();  // shows b00
    EXPECT_TRUE(s.nav.submit());
    EXPECT_EQ(s.clicks[0][0], 1);
    EXPECT_FALSE(s.button(0, 0)->isPressed()) << "pressed and released, as a tap";

    // A toggle flips, as a tap flips it.
    auto* toggle = s.b[0][1]->addComponent<Toggle>();
    s.b[0][1]->getComponent<Button>()->setEnabled(false);
    s.nav.move(D::Right);
    EXPECT_TRUE(s.nav.submit());
    EXPECT_FALSE(toggle->isOn());

    // Hidden highlight (the mouse moved): the submit only shows it again.
    s.nav.hideHighlight();
    EXPECT_FALSE(s.nav.submit());
    EXPECT_TRUE(toggle->isOn() == false);
    EXPECT_TRUE(s.nav.highlighted());

    // Turned non-interactable under the selection: it is no longer
    // selectable, and the submit falls back on the default without pressing.
    s.nav.select(s.b[2][2]);
    s.button(2, 2)->interactable = false;
    EXPECT_FALSE(s.nav.submit());
    EXPECT_EQ(s.clicks[2][2], 0);
    EXPECT_EQ(s.sel(), "b00");
}

TEST(UiNavigator, LeftAndRightStepASelectedSlider) {
    UiTestScene s;
    GameObject* c = s.canvas();
    GameObject* so = s.element(c, "slider", {0, 0}, {400, 40});
    auto* slider = so->addComponent<Slider>();
    GameObject* above = s.element(c, "above", {0, 200}, {100, 40});
    GameObject* right = s.element(c, "right", {400, 0}, {100, 40});
    above->addComponent<Button>();
    right->addComponent<Button>();
    std::vector<float> seen;
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    slider->setValueWithoutNotify(0.5f);
    UiNavigator& nav = s.ui->navigator();
    nav.showHighlight();
    nav.select(so);
    EXPECT_TRUE(nav.move(D::Right));
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EXPECT_EQ(nav.selected(), so) << "the slider keeps the selection";
    nav.move(D::Left);
    nav.move(D::Left);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    ASSERT_EQ(seen.size(), 3u) << "each step notifies, as a drag would";
    EXPECT_FALSE(nav.submit()) << "nothing to press on a slider";
    EXPECT_FLOAT_EQ(slider->value(), 0.4f) << "and no tap at its middle either";

    // Whole numbers step by at least one; the end of the range holds.
    slider->setMaxValue(4);
    slider->setWholeNumbers(true);
    slider->setValue(3);
    nav.move(D::Right);
    nav.move(D::Right);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(nav.selected(), so);

    // Up leaves a horizontal slider; a vertical one steps on up and down.
    nav.move(D::Up);
    EXPECT_EQ(nav.selected(), above);
    slider->direction = SliderDirection::BottomToTop;
    slider->setWholeNumbers(false);
    slider->setMaxValue(1);
    slider->setValue(0.5f);
    nav.select(so);
    nav.move(D::Up);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    nav.move(D::Right);
    EXPECT_EQ(nav.selected(), right);
}

struct Busy : Component, ICancelHandler {
    bool busy = false;
    int offered = 0;
    bool onCancel() override {
        ++offered;
        bool was = busy;
        busy = false;
        return was;
    }
};

TEST(UiNavigator, CancelPressesTheFrontmostBackButtonAfterAskingTheHandlers) {
    GridScene s;
    int backs = 0, closes = 0;
    s.button(2, 0)->cancels = true;
    s.button(2, 0)->onClick.addListener([&] { ++backs; });
    EXPECT_TRUE(s.nav.cancel());
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(s.nav.highlighted()) << "going back needs no highlight";

    // A dialog over the grid with its own close: that one, not the covered back.
    GameObject* front = s.canvas("Front", {1280, 720}, 5);
    GameObject* shade = s.element(front, "Shade", {0, 0}, {1280, 720});
    GameObject* close = s.element(shade, "Close", {0, 0}, {100, 50});
    auto* cb = close->addComponent<Button>();
    cb->cancels = true;
    cb->onClick.addListener([&] { ++closes; });
    EXPECT_TRUE(s.nav.cancel());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(backs, 1);

    // A handler busy with something of its own keeps the back action.
    auto* busy = s.c->addComponent<Busy>();
    busy->busy = true;
    EXPECT_TRUE(s.nav.cancel());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(s.nav.cancel());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(busy->offered, 2);

    // No back button anywhere on screen: nothing happens.
    front->setActive(false);
    s.button(2, 0)->cancels = false;
    EXPECT_FALSE(s.nav.cancel());
    EXPECT_EQ(backs, 1);
}

TEST(UiNavigator, TheHighlightFramesTheSelectionInTheDrawList) {
    GridScene s;
    auto frames = [&] {
        int n = 0;
        for (const UiDrawItem& it : UiDrawList::build(s.t.engine()))
            if (it.kind == UiDrawKind::Image && !it.image) ++n;
        return n;
    };
    EXPECT_EQ(frames(), 0);
    s.reveal();
    std::vector<UiDrawItem> items = UiDrawList::build(s.t.engine());
    UiRect r = RectTransform::frameOf(*s.b[0][0]).rect;
    int around = 0;
    for (const UiDrawItem& it : items) {
        if (it.image) continue;
        EXPECT_EQ(it.object, s.b[0][0]);
        EXPECT_FALSE(it.raycastTarget);
        around += it.rect.min.x <= r.min.x && it.rect.max().x >= r.max().x ? 1 : 0;  // top and bottom bars
    }
    EXPECT_EQ(frames(), 4);
    EXPECT_EQ(around, 2);
    EXPECT_EQ(s.events().raycast(r.center()), s.b[0][0]) << "the frame catches no pointer";
    s.nav.hideHighlight();
    EXPECT_EQ(frames(), 0);
}

} // namespace
