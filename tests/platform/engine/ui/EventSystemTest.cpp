/*
 * Feeds simulated mouse and finger input to the UI's event system and checks which element
 * receives it and which callbacks follow. A press is hit-tested against the canvases, goes to the
 * element found or to a parent that handles it, and then ends as a click, a drag or a cancelled
 * press. Positions are screen pixels, and drag deltas also come in canvas units. Several tests
 * step the engine between events, because the end of a frame clears that frame's movement and
 * forgets fingers that were lifted.
 */
#include "UiTestScene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rm;
using rmtest::UiTestScene;

namespace {

// Records the pointer events it gets, with the drag movement.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> log;
    std::vector<Vec2> deltas, pixelDeltas;
    Vec2 pressPosition{-1};
    // Shares ownership of the pointer's data, so a test can still read it after the callback, and
    // even after the pointer is gone.
    std::shared_ptr<PointerEventData> kept;
    void onPointerDown(PointerEventData&) override { log.push_back("down"); }
    void onPointerUp(PointerEventData&) override { log.push_back("up"); }
    void onPointerClick(PointerEventData&) override { log.push_back("click"); }
    void onBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        // The reference passed in belongs to the event, so keep() is used to hold on to the data
        // beyond this call.
        kept = e.keep();
    }
    void onDrag(PointerEventData& e) override {
        log.push_back("drag");
        deltas.push_back(e.delta());
        pixelDeltas.push_back(e.deltaPixels());
        pressPosition = e.pressPosition();
    }
    void onEndDrag(PointerEventData&) override { log.push_back("end"); }
    std::string joined() const {
        std::string s;
        for (auto& l : log) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

// Two overlapping buttons in the middle of a 1280x720 canvas: `under` is
// drawn first, `over` on top of it.
struct Overlap : UiTestScene {
    // Declaration order matters twice here: each initialiser uses members above it, and `over` is
    // created after `under`, which puts it on top.
    GameObject* c = canvas();
    GameObject* under = element(c, "under", {0, 0}, {200, 200});
    GameObject* over = element(c, "over", {0, 0}, {100, 100});
    Button* underButton = under->addComponent<Button>();
    Button* overButton = over->addComponent<Button>();
    int underClicks = 0, overClicks = 0;
    Vec2 centre{640, 360};
    Overlap() {
        underButton->onClick.addListener([this] { ++underClicks; });
        overButton->onClick.addListener([this] { ++overClicks; });
    }
    // Presses and releases at a point, so the hit test picks the receiver. The event system's own
    // tap() takes an element instead and reports whether it worked.
    void tapAt(Vec2 p, int id = 0) {
        events().pointerDown(id, p);
        events().pointerUp(id, p);
    }
};

TEST(UiHitTest, TopmostWins) {
    Overlap s;
    EXPECT_EQ(s.events().raycast(s.centre), s.over);
    // The list runs from the topmost element down, so its first entry agrees with raycast().
    EXPECT_EQ(s.events().raycastAll(s.centre), (std::vector<GameObject*>{s.over, s.under}));
    s.tapAt(s.centre);
    EXPECT_EQ(s.overClicks, 1);
    EXPECT_EQ(s.underClicks, 0);
    // Outside the small one only the large one is hit.
    s.tapAt({640 + 80, 360});
    EXPECT_EQ(s.underClicks, 1);
    // Bringing the large one to the front makes it win in the middle too.
    RectTransform::of(*s.under)->setAsLastSibling();
    s.tapAt(s.centre);
    EXPECT_EQ(s.underClicks, 2);
    EXPECT_EQ(s.overClicks, 1);
}

// The expected element is a pointer to a member because the cases are built before any scene
// exists. The test applies it to its own Overlap.
struct PassCase {
    const char* what;
    void (*change)(Overlap&);
    GameObject* Overlap::*expectedHit;
};

class UiHitPassThrough : public ::testing::TestWithParam<PassCase> {};

// Asks the hit test and also sends a real press, so the two cannot disagree about which element is
// on top.
TEST_P(UiHitPassThrough, TheElementBelowGetsThePointer) {
    Overlap s;
    GetParam().change(s);
    EXPECT_EQ(s.events().raycast(s.centre), s.*GetParam().expectedHit) << GetParam().what;
    s.tapAt(s.centre);
    EXPECT_EQ(s.underClicks, 1) << GetParam().what;
    EXPECT_EQ(s.overClicks, 0) << GetParam().what;
}

// The cases are named by index because test names may not contain the spaces found in the
// descriptions.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiHitPassThrough,
    ::testing::Values(
        PassCase{"raycast target off", [](Overlap& s) { s.over->getComponent<Image>()->raycastTarget = false; }, &Overlap::under},
        PassCase{"inactive", [](Overlap& s) { s.over->setActive(false); }, &Overlap::under},
        PassCase{"image disabled", [](Overlap& s) { s.over->getComponent<Image>()->setEnabled(false); }, &Overlap::under},
        PassCase{"canvas group that does not block",
                 [](Overlap& s) { s.over->addComponent<CanvasGroup>()->blocksRaycasts = false; }, &Overlap::under},
        PassCase{"higher canvas on top, but its group lets the pointer through",
                 [](Overlap& s) {
                     // The cover on the higher canvas would take the pointer if its group blocked.
                     // `over` is hidden as well, so that the click reaches `under` as in the other
                     // cases.
                     GameObject* top = s.canvas("Top", {1280, 720}, 5);
                     top->addComponent<CanvasGroup>()->blocksRaycasts = false;
                     s.element(top, "cover", {0, 0}, {400, 400});
                     s.over->setActive(false);
                 },
                 &Overlap::under}),
    [](const ::testing::TestParamInfo<PassCase>& i) { return "case" + std::to_string(i.index); });

TEST(UiHitTest, HigherSortOrderCanvasCoversEarlierOnes) {
    Overlap s;
    GameObject* top = s.canvas("Top", {1280, 720}, 5);
    GameObject* cover = s.element(top, "cover", {0, 0}, {400, 400});
    // Moving the first canvas to the end would put it on top if sibling order decided. The sort
    // order of 5 has to win over that.
    RectTransform::of(*s.c)->setAsLastSibling();
    EXPECT_EQ(s.events().raycast(s.centre), cover);
    s.tapAt(s.centre);
    // The cover has no button, and the press must not fall through to the ones beneath it.
    EXPECT_EQ(s.overClicks + s.underClicks, 0);
}

struct BlockCase {
    const char* what;
    void (*change)(Overlap&);
};

class UiDisabledButton : public ::testing::TestWithParam<BlockCase> {};

// The counterpart of the pass-through cases: a button that cannot be used still takes the hit, so
// neither button clicks. A direct click() and a tap() must both report failure.
TEST_P(UiDisabledButton, DoesNotClickAndStillCoversWhatIsBelow) {
    Overlap s;
    GetParam().change(s);
    s.tapAt(s.centre);
    EXPECT_EQ(s.overClicks, 0) << GetParam().what;
    EXPECT_EQ(s.underClicks, 0) << GetParam().what;
    EXPECT_FALSE(s.overButton->click()) << GetParam().what;
    EXPECT_FALSE(s.events().tap(s.over)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiDisabledButton,
    ::testing::Values(BlockCase{"not interactable", [](Overlap& s) { s.overButton->interactable = false; }},
                      BlockCase{"component disabled", [](Overlap& s) { s.overButton->setEnabled(false); }},
                      BlockCase{"canvas group not interactable",
                                [](Overlap& s) { s.over->addComponent<CanvasGroup>()->interactable = false; }}),
    [](const ::testing::TestParamInfo<BlockCase>& i) { return "case" + std::to_string(i.index); });

TEST(UiEvents, ALabelPassesItsPressToTheButton) {
    Overlap s;
    GameObject* label = s.element(s.over, "label", {0, 0}, {100, 100}, false);
    label->addComponent<Text>()->raycastTarget = true;
    // The hit test names the label itself. Passing the press up to the parent that handles it is a
    // separate step, checked by the clicks below.
    EXPECT_EQ(s.events().raycast(s.centre), label);
    s.tapAt(s.centre);
    EXPECT_EQ(s.overClicks, 1);
    EXPECT_TRUE(s.events().tap(label));
    EXPECT_EQ(s.overClicks, 2);
}

TEST(UiEvents, ReleasingElsewhereDoesNotClick) {
    Overlap s;
    s.events().pointerDown(0, s.centre);
    // The pressed state is checked before the release, to show that the press did land and the
    // missing click comes from where it ended.
    EXPECT_TRUE(s.overButton->isPressed());
    s.events().pointerUp(0, {10, 10});
    EXPECT_FALSE(s.overButton->isPressed());
    EXPECT_EQ(s.overClicks, 0);
}

TEST(UiEvents, TapChecksWhatTheFingerWouldHit) {
    Overlap s;
    EXPECT_TRUE(s.events().tap(s.over));
    EXPECT_EQ(s.overClicks, 1);
    EXPECT_FALSE(s.events().tap(s.under));  // its centre is covered
    s.over->setActive(false);
    // An inactive element cannot be tapped, and hiding it uncovers the centre of the one below, so
    // the next tap succeeds.
    EXPECT_FALSE(s.events().tap(s.over));
    EXPECT_TRUE(s.events().tap(s.under));
    EXPECT_FALSE(s.events().tap(nullptr));
}

// A 2560x1440 screen on a 1280x720 canvas: factor 2.
struct DragScene : UiTestScene {
    // The base is built at this size before the members below, so the canvas and the pad are
    // created for the larger screen.
    DragScene() : UiTestScene(2560, 1440) {}
    GameObject* c = canvas();
    GameObject* pad = element(c, "pad", {0, 0}, {400, 400});
    Recorder* rec = pad->addComponent<Recorder>();
    Vec2 centre{1280, 720};
};

TEST(UiDrag, MovementArrivesInCanvasUnits) {
    DragScene s;
    s.events().pointerDown(3, s.centre);
    s.events().pointerMove(3, s.centre + Vec2(100, 0));
    s.events().pointerMove(3, s.centre + Vec2(100, -40));
    s.events().pointerUp(3, s.centre + Vec2(100, -40));
    // Released over the element it dragged: that still counts as its click.
    EXPECT_EQ(s.rec->joined(), "down begin drag drag up click end");
    ASSERT_EQ(s.rec->deltas.size(), 2u);
    // Each delta is measured from the previous move, not from the press: 100 pixels become 50
    // units, then -40 pixels become -20 units with nothing left over in x.
    EXPECT_EQ(s.rec->deltas[0], Vec2(50, 0));
    EXPECT_EQ(s.rec->pixelDeltas[0], Vec2(100, 0));
    EXPECT_EQ(s.rec->deltas[1], Vec2(0, -20));
    EXPECT_EQ(s.rec->pressPosition, s.centre);
}

TEST(UiDrag, SmallMovesStayAPressAndStillClick) {
    DragScene s;
    s.events().pointerDown(0, s.centre);
    // This is under 6 pixels from the press, which stays below the drag threshold, so neither a
    // begin nor a drag is sent.
    s.events().pointerMove(0, s.centre + Vec2(4, 4));
    s.events().pointerUp(0, s.centre + Vec2(4, 4));
    EXPECT_EQ(s.rec->joined(), "down up click");
}

TEST(UiDrag, ADragLeavingThePadKeepsGoingAndDoesNotClick) {
    DragScene s;
    s.events().pointerDown(0, s.centre);
    // One long move is enough both to begin the drag and to deliver its first step. The pad spans
    // 880 to 1680 across, so this point is well outside it.
    s.events().pointerMove(0, {10, 10});
    s.events().pointerUp(0, {10, 10});
    EXPECT_EQ(s.rec->joined(), "down begin drag up end");
}

TEST(UiDrag, DraggingAPanelCancelsTheButtonPressedOnIt) {
    DragScene s;
    GameObject* bo = s.element(s.pad, "button", {0, 0}, {50, 50});
    auto* button = bo->addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    s.events().pointerDown(0, s.centre);
    EXPECT_TRUE(button->isPressed());
    // The button is 50 units, or 100 pixels, wide, so 30 pixels from its centre is still over it.
    // The press is cancelled because a drag began, not because the pointer left.
    s.events().pointerMove(0, s.centre + Vec2(30, 0));
    EXPECT_FALSE(button->isPressed());
    s.events().pointerMove(0, s.centre);
    // The release is back over the button, and still no click comes: a cancelled press is not
    // revived.
    s.events().pointerUp(0, s.centre);
    EXPECT_EQ(clicks, 0);
    // The button took the press, so the pad logs no down, up or click. It gets the drag because
    // the search for a drag handler goes on to the parent.
    EXPECT_EQ(s.rec->joined(), "begin drag drag end");
}

TEST(UiDrag, KeptDataShowsThisFramesMovementOnly) {
    DragScene s;
    s.events().pointerDown(1, s.centre);
    s.events().pointerMove(1, s.centre + Vec2(0, 60));
    ASSERT_TRUE(s.rec->kept);
    EXPECT_EQ(s.rec->kept->delta(), Vec2(0, 30));
    s.t.step();  // the UI phase ends the frame's movement
    EXPECT_EQ(s.rec->kept->delta(), Vec2(0, 0));
    EXPECT_TRUE(s.rec->kept->dragging());
    s.events().pointerUp(1, s.centre + Vec2(0, 60));
    s.t.step();
    // After the lifted finger's frame has ended, the event system drops the pointer, while the
    // shared data lives on and reports that it is no longer alive.
    EXPECT_FALSE(s.rec->kept->alive());  // the finger is gone, the data still readable
    EXPECT_EQ(s.events().pointer(1), nullptr);
}

TEST(UiPointerOver, AnswersPerPointer) {
    Overlap s;
    EXPECT_FALSE(s.events().isPointerOverUi(0));  // never seen
    s.events().pointerDown(0, s.centre);
    s.events().pointerDown(1, {10, 10});
    EXPECT_TRUE(s.events().isPointerOverUi(0));
    EXPECT_FALSE(s.events().isPointerOverUi(1));
    // Without an id the question covers the known pointers together: pointer 0 is over a button,
    // so the answer is yes although pointer 1 is not.
    EXPECT_TRUE(s.events().isPointerOverUi());

    // A finger that slides off the button is no longer over it.
    s.events().pointerMove(0, {20, 20});
    EXPECT_FALSE(s.events().isPointerOverUi(0));
    s.events().pointerMove(1, s.centre);
    EXPECT_TRUE(s.events().isPointerOverUi(1));

    // Released: still answered in that frame, forgotten after it.
    s.events().pointerUp(1, s.centre);
    EXPECT_TRUE(s.events().isPointerOverUi(1));
    s.t.step();
    EXPECT_FALSE(s.events().isPointerOverUi(1));

    // The mouse hovers without a press and stays known after a release.
    s.events().pointerMove(EventSystem::kMouse, s.centre);
    EXPECT_TRUE(s.events().isPointerOverUi(EventSystem::kMouse));
    s.events().pointerDown(EventSystem::kMouse, s.centre);
    s.events().pointerUp(EventSystem::kMouse, s.centre);
    s.t.step();
    EXPECT_TRUE(s.events().isPointerOverUi(EventSystem::kMouse));
    EXPECT_EQ(s.overClicks, 1);  // only the mouse pressed and released on the button
}

TEST(UiPointerOver, TouchListsFeedTheSameEvents) {
    Overlap s;
    std::vector<UiTouch> frame1{{7, UiTouchPhase::Began, s.centre}, {8, UiTouchPhase::Began, {5, 5}}};
    s.events().feedTouches(frame1);
    EXPECT_TRUE(s.events().isPointerOverUi(7));
    EXPECT_FALSE(s.events().isPointerOverUi(8));
    std::vector<UiTouch> frame2{{7, UiTouchPhase::Ended, s.centre}, {8, UiTouchPhase::Cancelled, {5, 5}}};
    s.events().feedTouches(frame2);
    EXPECT_EQ(s.overClicks, 1);
    // A cancelled touch lets go without clicking.
    std::vector<UiTouch> frame3{{9, UiTouchPhase::Began, s.centre}, {9, UiTouchPhase::Cancelled, s.centre}};
    s.events().feedTouches(frame3);
    EXPECT_EQ(s.overClicks, 1);
    EXPECT_FALSE(s.overButton->isPressed());
}

TEST(UiEvents, AnElementDestroyedUnderThePressIsForgotten) {
    Overlap s;
    s.events().pointerDown(0, s.centre);
    s.t->destroy(s.over);
    // The step comes before the release, so the pressed element is already gone when the finger
    // lifts.
    s.t.step();
    s.events().pointerUp(0, s.centre);
    // The release now lands on `under`, but the press did not start there, so it gets no click.
    EXPECT_EQ(s.underClicks, 0);
    EXPECT_EQ(s.events().raycast(s.centre), s.under);
}

} // namespace

namespace {

TEST(UiButtonTint, TheMouseOverAButtonLightsItAndAPressDarkensIt) {
    UiTestScene s(1280, 720);
    rm::GameObject* c = s.canvas();
    rm::GameObject* e = s.element(c, "b", {0, 0}, {200, 80});
    auto* b = e->addComponent<rm::Button>();
    EXPECT_EQ(b->tintColor(), b->normalColor);
    s.events().pointerMove(rm::EventSystem::kMouse, {640, 360});
    // The mouse id alone gives this hover tint. The same position sent for finger 3 at the end
    // leaves the button at its normal colour.
    EXPECT_EQ(b->tintColor(), b->highlightedColor) << "hovered";
    s.events().pointerDown(rm::EventSystem::kMouse, {640, 360});
    // Pressed wins over hovered, since the mouse is still on the button here.
    EXPECT_EQ(b->tintColor(), b->pressedColor);
    s.events().pointerUp(rm::EventSystem::kMouse, {640, 360});
    s.events().pointerMove(rm::EventSystem::kMouse, {20, 20});
    EXPECT_EQ(b->tintColor(), b->normalColor) << "the mouse moved away";
    // A finger never hovers.
    s.events().pointerMove(3, {640, 360});
    EXPECT_EQ(b->tintColor(), b->normalColor);
}

} // namespace
