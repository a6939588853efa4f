// The scripted scenery: the horse's way points, its revive, the train's
// doors and whistle, the climb trigger. Real triggers on the physics layer,
// a real nav mesh under the horse, sounds on the null audio device.

#include "game/missions/EdgeClimbTriggerActivate.h"
#include "game/missions/TrainDoorsScript.h"
#include "game/missions/TrainSounds.h"
#include "game/missions/horseAgentController.h"
#include "harness/TestEngine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshObstacle.h"
#include "platform/engine/nav/NavMeshSource.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rm;

namespace {

// Builds a clip whose samples all hold 0.1, so what matters is its length. tone(2.0f) asks for 2 ×
// kDefaultRate samples; the cast to size_t drops a fraction of a sample.
AudioClipPtr tone(float seconds) {
    return AudioClip::make("tone", std::vector<float>(size_t(seconds * AudioClip::kDefaultRate), 0.1f));
}

// Gives each test an engine with silent audio, physics and an empty scene to fill. Tests place
// objects with object() and let time pass with seconds(), since triggers and scripts act only as
// frames run.
class SetPieceTest : public ::testing::Test {
protected:
    // The initialiser may use t.engine() because t is declared before audio. Physics is attached
    // before the scene loads, so it is there for the first collider a test adds.
    SetPieceTest() : audio(std::make_unique<AudioSystem>(t.engine(), std::make_unique<NullAudioDevice>())) {
        world.attach(t.engine());
        t.loadScene("SetPiece", [](SceneBuild&) {});
    }
    // Order matters: the scene's objects go first, while physics and audio still exist for their
    // components to let go of. Then the world leaves the engine and audio is destroyed, both
    // before t itself.
    ~SetPieceTest() override {
        t->scenes().unloadAll();
        world.detach();
        audio.reset();
    }

    GameObject* object(const std::string& name, const Vec3& at) {
        GameObject* o = t->createObject(name);
        o->transform().setPosition(at);
        return o;
    }
    void seconds(float s) { t.stepSeconds(s); }

    // Keep this first: audio and world work on its engine, and members are destroyed in reverse
    // order of declaration.
    TestEngine t;
    std::unique_ptr<AudioSystem> audio;
    PhysicsWorld world;
};

// A horse on a flat plain with a route of four way points, each a trigger
// carrying the controller with the flag of its next leg (the last none).
class HorseTest : public SetPieceTest {
protected:
    HorseTest() {
        NavMeshSource ground;
        ground.addBox({0.0f, -0.5f, 0.0f}, {60.0f, 0.5f, 60.0f});
        // A constructor cannot use the ASSERT macros, as they return, so a failed build is
        // reported here and the test body still runs.
        EXPECT_TRUE(nav.build(ground, {}, t->scenes().activeScene()));
        GameObject* h = object("Horse", {0.0f, 0.0f, -20.0f});
        agent = h->addComponent<NavMeshAgent>();
        agent->setSpeed(8.0f);
        obstacle = h->addComponent<NavMeshObstacle>();
        h->addComponent<SphereCollider>()->setRadius(0.8f);
        // Kinematic, so gravity and pushes leave the horse to its agent while its sphere can still
        // set off the way points.
        h->addComponent<Rigidbody>()->setIsKinematic(true);
        hoof = h->addComponent<AudioSource>();
        hoof->setClip(tone(1.0f));
        hoof->setLoop(true);
        hoof->setPlayOnAwake(false);
        auto ctrl = std::make_shared<AnimatorController>("Horse");
        ctrl->addInt("AnimState");
        animator = h->addComponent<Animator>(ctrl);
        // From the start at z -20 the legs measure 10, 10, 20 and 20 units. That is 60 in all, or
        // about 7.5 s at the full speed of 8.
        const Vec3 at[4] = {{0, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        for (int i = 0; i < 4; ++i) {
            points[i] = object("Point" + std::to_string(i), at[i]);
            points[i]->addComponent<SphereCollider>()->setRadius(1.5f);
            points[i]->getComponent<SphereCollider>()->setTrigger(true);
        }
        // A second loop, because each controller gets pointers to all four points and the last
        // does not exist until the first loop is done.
        for (int i = 0; i < 4; ++i) {
            auto* c = points[i]->addComponent<horseAgentController>();
            c->horse = agent;
            c->destination = points[0];
            c->destination2 = points[1];
            c->des3 = points[2];
            c->des4 = points[3];
            c->HorseAnimator = animator;
            c->obs = obstacle;
            c->FirstPoint = i == 0;
            c->secondPoint = i == 1;
            c->thirdPoint = i == 2;
            ctrls[i] = c;
        }
    }
    float distanceTo(int point) const {
        return glm::length(agent->transform().position() - points[point]->transform().position());
    }
    // This is the world position the agent is making for, not a direction, so tests compare it
    // with a way point's position.
    Vec3 heading() const { return agent->destination(); }

    NavSystem nav{t.engine()};
    NavMeshAgent* agent = nullptr;
    NavMeshObstacle* obstacle = nullptr;
    AudioSource* hoof = nullptr;
    Animator* animator = nullptr;
    GameObject* points[4] = {};
    horseAgentController* ctrls[4] = {};
};

// Walks along the opening timeline: nothing at 2.9 s, hoof beats by 3.1 s while the horse still
// stands, and the gallop by 5.1 s. After that the test polls frame by frame instead of relying on
// exact arrival times.
TEST_F(HorseTest, WaitsThenGallopsTheRouteAndStopsAtTheLastPoint) {
    t.step();
    EXPECT_FALSE(obstacle->enabled()) << "the horse's own obstacle would block its path";
    seconds(2.9f);
    EXPECT_FALSE(hoof->isPlaying());
    seconds(0.2f);
    EXPECT_TRUE(hoof->isPlaying()) << "hoof beats start after 3 s";
    EXPECT_EQ(animator->getInteger("AnimState"), 0);
    EXPECT_FALSE(agent->hasPath());
    seconds(2.0f);
    EXPECT_EQ(animator->getInteger("AnimState"), 2);
    // Either answer counts as moving, since a path may have been asked for but not be ready yet.
    EXPECT_TRUE(agent->hasPath() || agent->pathPending());

    // Each way point's trigger sends it on the next leg, in order.
    const int expected[3] = {1, 2, 3};
    for (int leg = 0; leg < 3; ++leg) {
        // Steps until the destination is within 0.5 of the next expected point. The cap of 1000
        // frames turns a missed trigger into a failure below instead of an endless loop.
        for (int i = 0; i < 1000 && glm::length(heading() - points[expected[leg]]->transform().position()) > 0.5f; ++i)
            t.step();
        EXPECT_LT(glm::length(heading() - points[expected[leg]]->transform().position()), 0.5f) << "leg " << leg;
    }
    for (int i = 0; i < 1000 && animator->getInteger("AnimState") != 0; ++i) t.step();
    // The trigger's radius of 1.5 and the horse's 0.8 touch with the centres 2.3 apart, so a horse
    // that stops on entering is within 2.5 but need not reach the point itself.
    EXPECT_LT(distanceTo(3), 2.5f);
    EXPECT_FALSE(agent->hasPath()) << "the last point stops the horse";
    EXPECT_EQ(animator->getInteger("AnimState"), 0);
    EXPECT_FALSE(hoof->isPlaying());
}

// The controller does not ask who entered. The weed falls from a height of 5 into point 1, whose
// flag sends the horse straight to point 2 although it has not been to point 1.
TEST_F(HorseTest, AnyColliderInAWayPointRedirectsTheHorse) {
    seconds(5.5f);
    // Without this check the later one would prove little: the horse must be on its first leg
    // before the weed lands.
    ASSERT_LT(glm::length(heading() - points[0]->transform().position()), 0.5f);
    // A tumbleweed (no tag, not the horse) rolls into the second point.
    GameObject* weed = object("Tumbleweed", {10.0f, 5.0f, -10.0f});
    weed->addComponent<SphereCollider>()->setRadius(0.4f);
    weed->addComponent<Rigidbody>();
    for (int i = 0; i < 200 && glm::length(heading() - points[2]->transform().position()) > 0.5f; ++i) t.step();
    EXPECT_LT(glm::length(heading() - points[2]->transform().position()), 0.5f);
}

// Point 0 has no second destination to hand out, so entering its trigger must leave the agent's
// goal as it was.
TEST_F(HorseTest, UnsetWayPointKeepsTheCurrentLeg) {
    ctrls[0]->destination2 = nullptr;
    seconds(5.5f);
    // A distance of 1.0 is well inside the trigger's radius of 1.5, so the trigger has been
    // entered; the half second after it gives a redirect time to show.
    for (int i = 0; i < 1000 && distanceTo(0) > 1.0f; ++i) t.step();
    seconds(0.5f);
    EXPECT_LT(glm::length(heading() - points[0]->transform().position()), 0.5f);
}

// The static instance starts as null and is filled by the first Instance() call; the second call
// returns the same controller.
TEST_F(HorseTest, ReviveGallopsOnFromTheFirstPointAndInstanceFindsTheHorse) {
    EXPECT_EQ(horseAgentController::instance, nullptr);
    horseAgentController* h = horseAgentController::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(horseAgentController::Instance(), h);
    // Run the route to its end, then revive.
    seconds(5.5f);
    // A standing animation without a path also describes the horse before it sets off, so the 5.5
    // s wait above must come first or this loop would end at once.
    for (int i = 0; i < 3000 && !(animator->getInteger("AnimState") == 0 && !agent->hasPath()); ++i) t.step();
    ASSERT_EQ(animator->getInteger("AnimState"), 0);
    h->revive();
    t.step();
    // The last point lies about 22 units from the first, too far for one frame of galloping, so
    // revive() must have put the horse there directly.
    EXPECT_LT(distanceTo(0), 0.6f);
    EXPECT_EQ(animator->getInteger("AnimState"), 2);
}

TEST_F(SetPieceTest, InstanceIsNoneWithoutAHorse) { EXPECT_EQ(horseAgentController::Instance(), nullptr); }

// Both walkers start 6 units away, outside a box that reaches 1.5 from its centre, and are then
// set down inside it. The same move with and without the Player tag shows that the tag decides.
TEST_F(SetPieceTest, TheTrainDepartsOnlyWhenThePlayerBoards) {
    GameObject* train = object("Train", {0, 0, 0});
    auto ctrl = std::make_shared<AnimatorController>("Train");
    ctrl->addBool("Go");
    Animator* anim = train->addComponent<Animator>(ctrl);
    auto* box = train->addComponent<BoxCollider>();
    box->setSize({3, 3, 3});
    box->setTrigger(true);
    train->addComponent<TrainDoorsScript>();
    auto walker = [&](const std::string& tag) {
        GameObject* o = object(tag.empty() ? "Outlaw" : tag, {0, 0, 6});
        if (!tag.empty()) o->setTag(tag);
        o->addComponent<SphereCollider>()->setRadius(0.4f);
        o->addComponent<Rigidbody>()->setIsKinematic(true);
        return o;
    };
    GameObject* outlaw = walker("");
    seconds(0.2f);
    outlaw->transform().setPosition({0, 1, 0});
    // Physics needs some frames to notice the overlap, so each move is followed by a short wait
    // before the flag is read.
    seconds(0.3f);
    EXPECT_FALSE(anim->getBool("Go")) << "only the player sends the train off";
    GameObject* player = walker("Player");
    seconds(0.2f);
    EXPECT_FALSE(anim->getBool("Go"));
    player->transform().setPosition({0, 1, 0.5f});
    seconds(0.2f);
    EXPECT_TRUE(anim->getBool("Go"));
}

// The short whistle is over before the next tick, so the count of repeating calls stays at 1. The
// 400 s clip is still sounding after about 130 s, so a tick finds it playing and adds a call.
TEST_F(SetPieceTest, TheWhistleBlowsAndGainsARepeatingCallWhileStillSounding) {
    struct Case {
        float clipSeconds;
        // Compared only when extraCalls is set; the short case is checked for exactly 1 instead.
        int callsAfterTwoMinutes;  // lower bound
        bool extraCalls;
    };
    for (const Case c : {Case{2.0f, 1, false}, Case{400.0f, 2, true}}) {
        GameObject* o = object("Locomotive", {0, 0, 0});
        auto* src = o->addComponent<AudioSource>();
        src->setClip(tone(c.clipSeconds));
        src->setPlayOnAwake(false);
        auto* ts = o->addComponent<TrainSounds>();
        t.step();
        // One frame is enough for the script to find the audio source on its own object; the test
        // never assigns it.
        EXPECT_EQ(ts->trainwhistle.get(), src);
        EXPECT_EQ(ts->repeatingCalls(), 1);
        seconds(9.9f);
        EXPECT_FALSE(src->isPlaying()) << "first blow after 10 s";
        seconds(0.2f);
        EXPECT_TRUE(src->isPlaying());
        seconds(120.0f);
        if (c.extraCalls) EXPECT_GE(ts->repeatingCalls(), c.callsAfterTwoMinutes) << "a tick found it playing";
        else EXPECT_EQ(ts->repeatingCalls(), 1) << "a short whistle never stacks calls";
        // The locomotive goes before the next case, so its repeating calls cannot run on beside
        // those of the new one.
        t->destroy(o);
        t.step();
    }
}

// The climb collider starts disabled and sits apart from the zone. The mule carries no tag, and
// the check before it moves shows that its entry, not the start of the scene, does the arming.
TEST_F(SetPieceTest, EnteringTheZoneArmsTheClimbTrigger) {
    GameObject* edge = object("Edge", {0, 3, 5});
    auto* climb = edge->addComponent<BoxCollider>();
    climb->setTrigger(true);
    climb->setEnabled(false);
    GameObject* zone = object("Zone", {0, 0, 0});
    auto* z = zone->addComponent<BoxCollider>();
    z->setSize({2, 2, 2});
    z->setTrigger(true);
    zone->addComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climb;
    GameObject* mule = object("Mule", {0, 0, -6});
    mule->addComponent<SphereCollider>()->setRadius(0.4f);
    mule->addComponent<Rigidbody>()->setIsKinematic(true);
    seconds(0.3f);
    EXPECT_FALSE(climb->enabled());
    mule->transform().setPosition({0, 0, 0});
    seconds(0.3f);
    EXPECT_TRUE(climb->enabled()) << "any collider arms it";
}

}  // namespace
