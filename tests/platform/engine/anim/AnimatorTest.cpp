/*
 * Runs the state machine as a component on a scene object, so that frames, the game clock and
 * enabling decide when it advances. A test engine steps the scene, the animator moves its layers
 * on and then calls the inverse kinematics hook of components on the same object, once for each
 * layer that takes part. Most tests share a fixture with one soldier and a listener that records
 * those calls. The others check the text description of the layers and a clip that moves its
 * object and sends messages.
 */
#include "harness/TestEngine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace rm;

namespace {

// Builds a base layer with Idle and Walk, then "Upper" with an IK pass and "Face" without one.
// Face gets no state, which shows up as an empty entry when the animator is described.
std::shared_ptr<AnimatorController> twoLayers() {
    auto c = std::make_shared<AnimatorController>("soldier");
    c->addFloat("speed").addInt("FireState");
    AnimatorStateDef idle;
    idle.name = "Idle";
    idle.length = 2.0f;
    c->addState(idle);
    AnimatorStateDef walk;
    walk.name = "Walk";
    walk.length = 1.0f;
    c->addState(walk);
    // The 0.1 s fade spans several frames, so a test that steps once after raising the speed finds
    // the transition still running.
    c->addTransition("Idle", "Walk", 0.1f).when("speed", AnimatorConditionMode::Greater, 0.5f);
    auto& upper = c->addLayer("Upper");
    upper.ikPass = true;
    AnimatorStateDef hold;
    hold.name = "Hold";
    // Layer 1 is "Upper", because the base layer is 0. The length is left at its default.
    c->addState(hold, 1);
    auto& face = c->addLayer("Face");
    face.ikPass = false;
    return c;
}

// Counts the IK pass and sets a goal in it.
class IkListener : public Component {
public:
    void onAnimatorIK(int layer) override {
        layers.push_back(layer);
        // On an object without an Animator there is nothing to set goals on, so the call is just
        // recorded.
        if (auto* a = gameObject().getComponent<Animator>()) {
            a->setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
            a->setIKPosition(AvatarIKGoal::RightHand, Vec3(0, 1.5f, 0.4f));
        }
    }
    std::vector<int> layers;
};

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene has to be loaded first, because the object is created in it.
        t.loadScene("test", [](SceneBuild&) {});
        obj = t->createObject("Soldier");
        animator = obj->addComponent<Animator>(twoLayers());
        listener = obj->addComponent<IkListener>();
    }

    TestEngine t;
    // Plain pointers to things that live in the test engine's scene. The tests do not delete them.
    GameObject* obj = nullptr;
    Animator* animator = nullptr;
    IkListener* listener = nullptr;
};

TEST_F(AnimatorFixture, IkPassRunsOncePerFrameForEachIkLayer) {
    auto* other = t->createObject("Bystander")->addComponent<IkListener>();
    t.stepFrames(3);
    // Three frames with layers 0 and 1 in ascending order. Layer 2 has its pass switched off and
    // does not appear. The bystander has no Animator and is not called at all.
    EXPECT_EQ(listener->layers, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_TRUE(other->layers.empty());
    EXPECT_FLOAT_EQ(animator->getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->getIKPosition(AvatarIKGoal::RightHand), Vec3(0, 1.5f, 0.4f));
}

TEST_F(AnimatorFixture, DisabledAnimatorNeitherAdvancesNorRunsIk) {
    t.stepFrames(10);
    const float before = animator->normalizedTime();
    EXPECT_NEAR(before, 0.1f, 1e-4); // 0.2 s of a 2 s idle
    // Forgets the calls of the first ten frames, so whatever is recorded from here on came after
    // the switch-off.
    listener->layers.clear();
    animator->setEnabled(false);
    // Parameters can be written while the animator is off. The value is kept, and the first step
    // after enabling acts on it.
    animator->setFloat("speed", 3.0f);
    t.stepFrames(20);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(listener->layers.empty());
    animator->setEnabled(true);
    t.step();
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_FALSE(listener->layers.empty());
}

TEST_F(AnimatorFixture, SpeedMultiplierAndGameClockDriveStateTime) {
    animator->setSpeed(2.0f);
    t->time().setTimeScale(0.5f);
    t.stepFrames(20); // 0.4 s real, 0.2 s game, 0.4 s animator
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(animator->stateLength(), 2.0f);
}

TEST_F(AnimatorFixture, PlayJumpsOnAGivenLayerFromANormalisedTime) {
    // The train's environment state is started part way in.
    ASSERT_TRUE(animator->play("Walk", 0, 45.0f / 90.0f));
    EXPECT_EQ(animator->currentStateName(0), "Walk");
    EXPECT_FLOAT_EQ(animator->normalizedTime(0), 0.5f);
    EXPECT_EQ(animator->currentStateName(1), "Hold");
    // Names are looked up within the given layer, and Walk belongs to layer 0. A layer index
    // beyond the last is refused in the same way.
    EXPECT_FALSE(animator->play("Walk", 1));
    EXPECT_FALSE(animator->play("Walk", 7));
}

// Writes what it is told as compact text: {state:Idle,...}.
struct TextDescriber : Describer {
    std::string out;
    // Shared first step of the writers: puts in the separator, then the name. A comma is due
    // unless the text is empty or has just opened an object or array, so it also follows a closing
    // bracket. Array items come without a name and get no colon.
    void key(std::string_view k) {
        if (!out.empty() && out.back() != '{' && out.back() != '[')
            out += ',';
        if (!k.empty())
            out += std::string(k) + ":";
    }
    void field(std::string_view k, int v) override {
        key(k);
        out += std::to_string(v);
    }
    void field(std::string_view k, double v) override {
        key(k);
        char buf[32];
        // %g keeps six significant digits and drops trailing zeros, which hides float noise: a
        // value such as 0.0099999998 is printed as 0.01.
        std::snprintf(buf, sizeof buf, "%g", v);
        out += buf;
    }
    void field(std::string_view k, bool v) override {
        key(k);
        out += v ? "true" : "false";
    }
    void field(std::string_view k, std::string_view v) override {
        key(k);
        out += std::string(v);
    }
    void beginObject(std::string_view k) override {
        key(k);
        out += '{';
    }
    void endObject() override { out += '}'; }
    void beginArray(std::string_view k) override {
        key(k);
        out += '[';
    }
    void endArray() override { out += ']'; }
};

TEST_F(AnimatorFixture, DescribesParametersAndStates) {
    animator->setFloat("speed", 2.0f);
    animator->setInteger("FireState", 1);
    t.step();
    TextDescriber d;
    animator->describe(d);
    // One frame is 0.02 s, so Idle with its 2 s length is at 0.01 and Hold is at 0.02. The speed
    // of 2 exceeds 0.5, so the fade to Walk has begun and "next" appears on that layer alone.
    EXPECT_EQ(d.out,
              "speed:1,layers:[{state:Idle,normalizedTime:0.01,next:Walk},{state:Hold,normalizedTime:0.02},"
              "{state:,normalizedTime:0}],parameters:{speed:2,FireState:1}");
}

TEST(Animator, StateClipMovesTheObjectAndSendsEvents) {
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    auto clip = std::make_shared<AnimationClip>("depart", 2.0f);
    clip->key("", {0.0f, Vec3(0.0f)}).key("", {2.0f, Vec3(0, 0, 40.0f)});
    clip->event(1.0f, "whistle");
    auto c = std::make_shared<AnimatorController>("train");
    c->addBool("Go");
    AnimatorStateDef wait;
    wait.name = "Wait";
    c->addState(wait);
    AnimatorStateDef go;
    go.name = "Depart";
    // Zero makes the state use the clip's 2 s.
    go.length = 0.0f;
    go.loop = false;
    go.clip = clip;
    c->addState(go);
    c->addTransition("Wait", "Depart", 0.0f).when("Go", AnimatorConditionMode::If);

    auto* train = t->createObject("Train");
    // Away from the origin on purpose: the clip's offset is added to the object's own position, so
    // x must still be 5 at the end.
    train->transform().setPosition(Vec3(5, 0, 0));
    auto* a = train->addComponent<Animator>(c);
    struct Whistle : Component {
        // The message name has to match the event text in the clip. It is registered on
        // construction, before any frame runs.
        Whistle() {
            onMessage("whistle", [this] { ++count; });
        }
        int count = 0;
    };
    auto* w = train->addComponent<Whistle>();
    // Wait has no clip, so these frames must leave the position exactly as it was set.
    t.stepFrames(5);
    EXPECT_EQ(train->transform().position(), Vec3(5, 0, 0));
    a->setBool("Go", true);
    t.stepFrames(52); // the transition frame, then just over 1 s into the departure
    EXPECT_EQ(a->currentStateName(), "Depart");
    // 40 units in 2 s is 20 per second, so about 1.02 s into the clip z is near 20.4. The
    // tolerance allows for a frame either way.
    EXPECT_NEAR(train->transform().position().z, 20.0f, 0.5f);
    EXPECT_EQ(w->count, 1);
    // Two more seconds run beyond the end of the clip. The one-shot holds its last key, and the
    // event at 1 s is not sent again.
    t.stepFrames(100);
    EXPECT_NEAR(train->transform().position().z, 40.0f, 1e-3);
    EXPECT_NEAR(train->transform().position().x, 5.0f, 1e-5);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);
    EXPECT_EQ(w->count, 1);
}

} // namespace
