/*
 * Runs the small UI motion effects on a stepped engine and samples position, scale, alpha or angle
 * at chosen game times. A test sets an effect's fields while its object is inactive; activating
 * the object is what starts the effect, so fields set later would miss the start. The start time
 * `t0` is read right after activation and `until` steps on from there. Samples sit just before and
 * just after the moment a value should change, which pins down delays, loops and the reset on
 * disabling.
 */
#include "game/effects/SimpleFade.h"
#include "game/effects/SimpleMove.h"
#include "game/effects/SimpleRotate.h"
#include "game/effects/SimpleScale.h"
#include "game/effects/UIrotation.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/UiTestScene.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

using namespace rm;
using rmtest::UiTestScene;

namespace {

// An inactive element on a canvas, so a test can set an effect up before
// the first enable, as a scene would.
struct EffectScene : UiTestScene {
    // The order of these members matters: initializers run in declaration order, `e` is created
    // under `c`, and `rt` is looked up on `e`.
    GameObject* c = canvas();
    GameObject* e = [this] {
        GameObject* o = element(c, "e", {0, 0}, {100, 100});
        o->setActive(false);
        return o;
    }();
    RectTransform* rt = RectTransform::of(*e);
    // Steps until `seconds` of game time have passed since `from`.
    void until(double from, double seconds) {
        while (t->time().time() + 1e-6 < from + seconds) t.step();
    }
};

// `time` serves twice, as the wait and as the length of the move. With 0.5 the element rests until
// 0.5 s, is about half way at 0.76 s and has arrived by 1.02 s.
TEST(SimpleMoveEffect, WaitsItsOwnDurationThenMovesForIt) {
    EffectScene s;
    auto* m = s.e->addComponent<SimpleMove>();
    m->finalPosition = Vec3(200, 0, 0);
    m->time = 0.5f;
    s.e->setActive(true);
    double t0 = s.t->time().time();
    s.until(t0, 0.48);
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(0, 0));
    s.until(t0, 0.76);
    EXPECT_GT(s.rt->anchoredPosition.x, 0.0f);
    EXPECT_LT(s.rt->anchoredPosition.x, 200.0f);
    s.until(t0, 1.02);
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(200, 0));
}

TEST(SimpleMoveEffect, DelayedCallWinsOverLoopAndMovesOnce) {
    EffectScene s;
    auto* m = s.e->addComponent<SimpleMove>();
    m->finalPosition = Vec3(100, 50, 0);
    m->time = 0.5f;
    m->delay = true;
    m->delayTime = 1.0f;
    m->loop = true;
    s.e->setActive(true);
    EXPECT_TRUE(m->isInvoking("MoveObj"));
    EXPECT_EQ(s.t->sequences().count(m), 0);  // no loop
    double t0 = s.t->time().time();
    s.until(t0, 1.45);
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(0, 0));
    s.until(t0, 2.1);
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(100, 50));
    s.until(t0, 12.0);  // a loop would have put it back by now
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(100, 50));
}

// The first arrival is at 3.0 s and the new round counts from 6.5 s, so the second arrival is at
// 6.5 + 3.0 = 9.5 s, sampled at 9.55 s.
TEST(SimpleMoveEffect, LoopMovesThenStartsOverFromTheStart) {
    EffectScene s;
    auto* m = s.e->addComponent<SimpleMove>();
    m->finalPosition = Vec3(-300, 0, 0);
    m->time = 0.5f;
    m->loop = true;
    s.e->setActive(true);
    double t0 = s.t->time().time();
    s.until(t0, 2.0 + 1.05);  // 2 s wait, then 0.5 s delay and 0.5 s move
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(-300, 0));
    s.until(t0, 6.55);  // back at the start, a fresh loop waiting
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(s.t->sequences().count(m), 1);
    s.until(t0, 6.5 + 3.05);
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(-300, 0));
}

TEST(SimpleMoveEffect, DisablingPutsItBackOnScreenWhereItStarted) {
    EffectScene s;
    s.rt->anchoredPosition = Vec2(10, 20);
    auto* m = s.e->addComponent<SimpleMove>();
    m->finalPosition = Vec3(400, 0, 0);
    m->time = 0.1f;
    s.e->setActive(true);  // wakes: the start is taken now
    EXPECT_EQ(m->startPosition, Vec3(640 + 10, 360 + 20, 0));  // pixels on a 1280x720 screen
    s.t.stepSeconds(0.5f);
    // `finalPosition` is the anchored position to end at, not an offset: from x = 10 the element
    // ends at 400, not 410.
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(400, 0));
    m->setEnabled(false);
    EXPECT_EQ(s.rt->anchoredPosition, Vec2(10, 20));
}

// With both flags set, the delayed call replaces the coroutine, hence no sequence on the
// component. The ping-pong starts at 1.5 s with legs of `Ltime` = 1 s, so 2.5 s finds it at
// `finalSize` and 3.5 s at `loopSize` again.
TEST(SimpleScaleEffect, LoopAndDelayedLoopTogetherRunThePingPongOnly) {
    EffectScene s;
    auto* sc = s.e->addComponent<SimpleScale>();
    sc->loopSize = Vec3(1.2f);
    sc->finalSize = Vec3(0.8f);
    sc->time = 0.2f;
    sc->Ltime = 1.0f;
    sc->isLoop = true;
    sc->isDelayInLoop = true;
    s.e->setActive(true);
    EXPECT_TRUE(sc->isInvoking("setLoop"));
    EXPECT_EQ(s.t->sequences().count(sc), 0);
    double t0 = s.t->time().time();
    s.until(t0, 1.0);
    EXPECT_NEAR(s.rt->localScale().x, 1.2f, 1e-4f);  // the first pulse
    s.until(t0, 1.5 + 1.0);
    EXPECT_NEAR(s.rt->localScale().x, 0.8f, 1e-3f);  // one leg of the ping-pong
    s.until(t0, 1.5 + 2.0);
    EXPECT_NEAR(s.rt->localScale().x, 1.2f, 1e-3f);  // and back
}

TEST(SimpleScaleEffect, DelayedLoopPulsesTwiceThenRestsAndDisablingRestoresTheScale) {
    EffectScene s;
    auto* sc = s.e->addComponent<SimpleScale>();
    sc->loopSize = Vec3(1.5f);
    sc->time = 0.2f;
    sc->isDelayInLoop = true;
    s.e->setActive(true);
    double t0 = s.t->time().time();
    struct Sample {
        double at;
        float scale;
    };
    // Pulse at 0, then loopSize at 1, start at 2, loopSize at 3, start at 4,
    // rest until 7.5, and again.
    for (Sample x : {Sample{0.5, 1.5f}, {1.5, 1.5f}, {2.5, 1.0f}, {3.5, 1.5f}, {4.5, 1.0f}, {7.0, 1.0f}, {9.0, 1.5f}}) {
        // The samples must be in rising order, as `until` can only step forward. Each lies well
        // past the 0.2 s a pulse takes, so the scale has settled.
        s.until(t0, x.at);
        EXPECT_NEAR(s.rt->localScale().x, x.scale, 1e-4f) << "at " << x.at;
    }
    sc->setEnabled(false);
    EXPECT_EQ(s.rt->localScale(), Vec2(1.0f));
}

// Without a CanvasGroup the effect drives the image's alpha, here from 0 to 1. With one it drives
// the group's alpha and leaves the image at 1.
TEST(SimpleFadeEffect, FadesTheCanvasGroupOrTheImage) {
    EffectScene s;
    auto* f = s.e->addComponent<SimpleFade>();
    f->time = 1.0f;
    s.e->setActive(true);
    auto* img = s.e->getComponent<Image>();
    EXPECT_EQ(img->color.a, 0.0f);  // from applied at once
    s.t.stepSeconds(1.1f);
    EXPECT_EQ(img->color.a, 1.0f);

    GameObject* g = s.element(s.c, "group", {0, 0}, {10, 10});
    g->setActive(false);
    auto* group = g->addComponent<CanvasGroup>();
    auto* f2 = g->addComponent<SimpleFade>();
    f2->alphaSizeFrom = 1.0f;
    f2->alphaSizeTo = 0.25f;
    f2->time = 0.5f;
    g->setActive(true);
    s.t.stepSeconds(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(g->getComponent<Image>()->color.a, 1.0f);
}

TEST(SimpleRotateEffect, SwingsAboutTheWorldUpAxisAndBack) {
    EffectScene s;
    auto* r = s.e->addComponent<SimpleRotate>();
    r->angle = 90.0f;
    r->time = 1.0f;
    // Linear easing makes the angles easy to work out: 90 degrees in 1 s gives 45 at 0.5 s, 45
    // again at 1.5 s on the way back, and 0 at 2.0 s.
    r->easeType = EaseType::Linear;
    s.e->setActive(true);
    s.t.stepSeconds(0.5f);
    EXPECT_NEAR(s.e->transform().eulerAngles().y, 45.0f, 0.5f);
    s.t.stepSeconds(1.0f);  // half way back
    EXPECT_NEAR(s.e->transform().eulerAngles().y, 45.0f, 0.5f);
    s.t.stepSeconds(0.5f);
    EXPECT_NEAR(s.e->transform().eulerAngles().y, 0.0f, 0.5f);
}

struct RockCase {
    // `quietUntil` is a time just before the rocking starts and `movingBy` one shortly after it.
    bool delay;
    double quietUntil, movingBy;
};

class UIrotationStart : public ::testing::TestWithParam<RockCase> {};

TEST_P(UIrotationStart, StartsRockingAfterItsDelay) {
    EffectScene s;
    auto* u = s.e->addComponent<UIrotation>();
    u->delay = GetParam().delay;
    u->pos = Vec3(0, 0, 10);
    u->angle = 30.0f;
    u->time = 1.0f;
    u->easeType = EaseType::Linear;
    s.e->setActive(true);
    // `pos` gives the resting angles and is applied on activation, before the delay has run.
    EXPECT_NEAR(s.e->transform().eulerAngles().z, 10.0f, 1e-3f);
    double t0 = s.t->time().time();
    s.until(t0, GetParam().quietUntil);
    EXPECT_NEAR(s.e->transform().eulerAngles().z, 10.0f, 1e-3f);
    s.until(t0, GetParam().movingBy);
    EXPECT_GT(s.e->transform().eulerAngles().z, 12.0f);
    // Disabled: back at rest (the started tween keeps its own course).
    u->setEnabled(false);
    EXPECT_NEAR(s.e->transform().eulerAngles().z, 10.0f, 1e-3f);
}

// The flag picks between two waits: about 1 s when it is true and about 2 s when it is false.
INSTANTIATE_TEST_SUITE_P(Effects, UIrotationStart,
                         ::testing::Values(RockCase{true, 0.98, 1.3}, RockCase{false, 1.98, 2.3}));

} // namespace
