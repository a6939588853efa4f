// The nav components in the real frame loop: headless, fixed step, fixed seed.
#include "harness/TestEngine.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshObstacle.h"
#include "platform/engine/nav/NavSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>

namespace rm {
namespace {

// Runs nav agents and obstacles as components inside a headless engine and checks their effect on
// transforms, on the shared nav world and on describe() output. The usual path is to load an empty
// level, build a mesh from boxes, put components on new objects, set a destination, step frames
// and read back the transform and path state. NavScene's constructor does the loading and
// building, in that order because the build is handed the active scene, and its walk() steps until
// arrival or a time limit. The two tests at the end build in the background and wait under a frame
// cap.
NavMeshSource ground(float minX, float maxX, float halfZ)
{
    NavMeshSource src;
    // The box takes a centre and half extents, so its top face lies at y = 0, where the agents
    // walk. For minX 30 and maxX 70 the centre is x = 50 and the half width 20.
    src.addBox({0.5f * (minX + maxX), -0.5f, 0.0f}, {0.5f * (maxX - minX), 0.5f, halfZ});
    return src;
}

// Compares X and Z and ignores height. The bounds are strict, so a point exactly on the edge
// counts as outside.
bool insideFootprint(const Vec3& p, const Vec3& center, const Vec3& half)
{
    return std::abs(p.x - center.x) < half.x && std::abs(p.z - center.z) < half.z;
}

// Flattens describe() into "a.b" keys.
class RecordingDescriber : public Describer {
public:
    std::map<std::string, std::string> fields;
    void field(std::string_view k, int v) override { fields[key(k)] = std::to_string(v); }
    // std::to_string writes doubles with six decimals, so 6.0 is kept as "6.000000" and a test
    // comparing text must format its expected value the same way.
    void field(std::string_view k, double v) override { fields[key(k)] = std::to_string(v); }
    void field(std::string_view k, bool v) override { fields[key(k)] = v ? "true" : "false"; }
    void field(std::string_view k, std::string_view v) override { fields[key(k)] = std::string(v); }
    // The new prefix is built from the current one before replacing it, so a field x inside the
    // object destination is stored as "destination.x".
    void beginObject(std::string_view k) override { m_prefix = key(k) + "."; }
    void endObject() override { m_prefix.clear(); }
    void beginArray(std::string_view k) override { beginObject(k); }
    void endArray() override { endObject(); }
    // at() throws on a key that describe() did not write and stod() throws on text such as "true",
    // so a missing or mistyped field fails the test instead of reading as zero.
    double number(const std::string& k) const { return std::stod(fields.at(k)); }

private:
    std::string key(std::string_view k) const { return m_prefix + std::string(k); }
    std::string m_prefix;
};

struct NavScene {
    TestEngine t;
    // Declared after the engine because it is constructed from it. Members are destroyed in
    // reverse order, so the system goes first while the engine is still alive.
    NavSystem nav{t.engine()};
    NavScene(const NavMeshSource& src)
    {
        t.loadScene("level", [](SceneBuild&) {});
        // A constructor cannot use ASSERT, so a failed build records a failure here and the test
        // body still runs.
        EXPECT_TRUE(nav.build(src, {}, t->scenes().activeScene()));
    }
    NavMeshAgent* agent(const Vec3& at, float stoppingDistance = 0.0f)
    {
        GameObject* o = t->createObject("Horse");
        // Placed before the component is added, because addComponent registers the agent at once,
        // with no frame in between.
        o->transform().setPosition(at);
        auto* a = o->addComponent<NavMeshAgent>();
        a->setStoppingDistance(stoppingDistance);
        return a;
    }
    // Takes the full size, unlike addBox on a mesh source, which takes halves. A size of 2 by 2 by
    // 10 centred at y = 1 stands on the ground and reaches from z = -5 to 5.
    NavMeshObstacle* box(const Vec3& at, const Vec3& size)
    {
        GameObject* o = t->createObject("Barrier");
        o->transform().setPosition(at);
        auto* ob = o->addComponent<NavMeshObstacle>();
        ob->setSize(size);
        return ob;
    }
    // Frames until arrival or the limit; -1 when it never arrived.
    template <class F> int walk(NavMeshAgent* a, float seconds, F each)
    {
        const int frames = static_cast<int>(seconds / t.dt());
        for (int i = 0; i < frames; ++i) {
            t.step();
            each();
            // Checked after the step and the callback, so the callback also sees the position at
            // arrival and a success returns at least 1. Callers therefore test for a result above
            // 0.
            if (a->arrived())
                return i + 1;
        }
        return -1;
    }
    int walk(NavMeshAgent* a, float seconds) { return walk(a, seconds, [] {}); }
};

TEST(NavComponents, SystemRegistersAsAServiceAndLeavesCleanly)
{
    TestEngine t;
    {
        // The inner scope destroys the system before the engine, while the object and its two
        // components stay alive.
        NavSystem nav(t.engine());
        EXPECT_EQ(t->service<NavSystem>(), &nav);
        t.loadScene("level", [](SceneBuild&) {});
        GameObject* o = t->createObject("Walker");
        o->addComponent<NavMeshAgent>();
        o->addComponent<NavMeshObstacle>();
        // No frame has run since the components were added, so these counts show that registering
        // does not wait for a step.
        EXPECT_EQ(nav.world().agentCount(), 1);
        EXPECT_EQ(nav.world().obstacleCount(), 1);
    }
    EXPECT_EQ(t->service<NavSystem>(), nullptr);
    t.stepFrames(3); // components that outlived the system stay quiet
}

TEST(NavComponents, AgentWalksRoundAnObstacleToItsDestinationAndArrives)
{
    NavScene s(ground(-20.0f, 20.0f, 20.0f));
    const Vec3 boxCenter{0.0f, 1.0f, 0.0f}, boxSize{2.0f, 2.0f, 10.0f};
    s.box(boxCenter, boxSize);
    // Starting 0.3 off the centre line makes the way round by +Z slightly shorter than by -Z, so
    // the two routes do not tie.
    NavMeshAgent* horse = s.agent({-10.0f, 0.0f, 0.3f}, 0.75f);
    const Vec3 dest{10.0f, 0.0f, 0.0f};
    ASSERT_TRUE(horse->setDestination(dest));
    EXPECT_TRUE(horse->pathPending() || horse->hasPath());

    Transform& tr = horse->transform();
    bool facedAlongVelocity = false;
    const int frames = s.walk(horse, 30.0f, [&] {
        const Vec3 p = tr.position();
        EXPECT_FALSE(insideFootprint(p, boxCenter, 0.5f * boxSize)) << "crossed the obstacle at " << p.x << "," << p.z;
        const Vec3 v = horse->velocity();
        // The speed test comes first, which keeps normalize() away from a zero vector and leaves
        // out the slow start. A dot product of 0.95 allows about 18 degrees between heading and
        // velocity, and one such frame is enough.
        if (glm::length(v) > 2.0f && glm::dot(glm::normalize(v), tr.forward()) > 0.95f)
            facedAlongVelocity = true;
    });
    ASSERT_GT(frames, 0) << "never arrived";
    EXPECT_TRUE(horse->arrived());
    EXPECT_TRUE(horse->hasPath());
    EXPECT_FALSE(horse->pathPartial());
    EXPECT_LE(glm::distance(tr.position(), dest), horse->stoppingDistance());
    EXPECT_LE(horse->remainingDistance(), horse->stoppingDistance());
    EXPECT_NEAR(tr.position().y, 0.0f, 0.25f);
    EXPECT_TRUE(facedAlongVelocity);
}

TEST(NavComponents, WalkIsTheSameOnEveryRun)
{
    // A run makes its own engine, system and mesh, so nothing carries over from the first to the
    // second.
    auto run = [] {
        NavScene s(ground(-20.0f, 20.0f, 20.0f));
        s.box({0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 10.0f});
        NavMeshAgent* a = s.agent({-10.0f, 0.0f, 0.3f});
        NavMeshAgent* b = s.agent({-10.0f, 0.0f, -2.0f});
        a->setDestination({10.0f, 0.0f, 0.0f});
        b->setDestination({10.0f, 0.0f, 1.0f});
        s.t.stepSeconds(6.0f);
        return std::pair{a->transform().position(), b->transform().rotation()};
    };
    const auto first = run();
    const auto second = run();
    // Compared exactly, with no tolerance, so even a difference in the last bit of a float between
    // the runs fails.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

// The horse's obstacle sits across a corridor; enabled it blocks, disabled not.
struct GateCase {
    const char* name;
    bool obstacleEnabled;
    bool reaches;
};

class NavGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(NavGate, DisabledObstacleDoesNotBlock)
{
    NavScene s(ground(-20.0f, 20.0f, 3.0f));
    // The ground is 6 wide in Z and the gate 8, so it overlaps the corridor by 1 on either side
    // and leaves no gap to slip through.
    NavMeshObstacle* gate = s.box({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 8.0f});
    gate->setEnabled(GetParam().obstacleEnabled);
    NavMeshAgent* a = s.agent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->setDestination({10.0f, 0.0f, 0.0f}));
    // Both cases must arrive. A blocked agent counts as arrived at the end of its partial path, so
    // pathPartial() and the final x tell the two apart.
    ASSERT_GT(s.walk(a, 20.0f), 0);
    EXPECT_EQ(gate->blocking(), GetParam().obstacleEnabled);
    EXPECT_EQ(a->pathPartial(), !GetParam().reaches);
    const float x = a->transform().position().x;
    if (GetParam().reaches)
        EXPECT_NEAR(x, 10.0f, 0.1f);
    else
        EXPECT_LT(x, -0.5f);
}

// The generator uses the case name as the suffix, so the tests end in /Enabled and /Disabled
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Gate, NavGate,
                         ::testing::Values(GateCase{"Enabled", true, false}, GateCase{"Disabled", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavComponents, EnemyClosesInOnAMovingTargetAroundCover)
{
    NavScene s(ground(-20.0f, 20.0f, 20.0f));
    const Vec3 coverCenter{0.0f, 1.0f, 0.0f}, coverSize{2.0f, 2.0f, 8.0f};
    NavMeshSource cover = ground(-20.0f, 20.0f, 20.0f);
    cover.addBox(coverCenter, 0.5f * coverSize); // static cover, part of the mesh
    // Replaces the open mesh that NavScene built. This has to happen before the enemy is told
    // where to go, or it would plan straight through the cover.
    ASSERT_TRUE(s.nav.build(cover, {}, s.t->scenes().activeScene()));
    NavMeshAgent* enemy = s.agent({-10.0f, 0.0f, 0.0f}, 1.5f);
    GameObject* player = s.t->createObject("Player");
    player->transform().setPosition({10.0f, 0.0f, -6.0f});
    for (int frame = 0; frame < 600; ++frame) {
        if (frame < 200) // the player walks along the far side, then stands
            player->transform().setPosition(player->transform().position() + Vec3(0.0f, 0.0f, 1.5f * s.t.dt()));
        // Set again in each frame, even once the player stands still, so repeated calls must not
        // stall the walk or keep arrival from being reported.
        ASSERT_TRUE(enemy->setDestination(player->transform().position()));
        s.t.step();
        EXPECT_FALSE(insideFootprint(enemy->transform().position(), coverCenter, 0.5f * coverSize));
    }
    EXPECT_TRUE(enemy->arrived());
    // Allows 0.3 on top of the stopping distance, so a final gap of up to 1.8 passes.
    EXPECT_LE(glm::distance(enemy->transform().position(), player->transform().position()), 1.5f + 0.3f);
}

TEST(NavComponents, ObstacleFollowsItsObjectWhenMoved)
{
    NavScene s(ground(-20.0f, 20.0f, 20.0f));
    NavMeshObstacle* ob = s.box({0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    s.t.step();
    EXPECT_FALSE(s.nav.world().isOnMesh({0.0f, 0.0f, 0.0f}));
    ob->transform().setPosition({8.0f, 1.0f, 0.0f});
    // Two steps are allowed for a move to reach the mesh, against one after adding or resizing.
    // Both spots are then probed, since the old hole has to close as well as the new one open.
    s.t.step();
    s.t.step();
    EXPECT_TRUE(s.nav.world().isOnMesh({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(s.nav.world().isOnMesh({8.0f, 0.0f, 0.0f}));

    // A long box turned a quarter about Y now lies along Z.
    ob->setSize({8.0f, 2.0f, 1.0f});
    s.t.step();
    // Centred at x = 8 with length 8, the box covers x from 4 to 12, so 11 is blocked, while z = 3
    // lies well outside its half width of 0.5. The quarter turn below swaps the two answers.
    EXPECT_FALSE(s.nav.world().isOnMesh({11.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(s.nav.world().isOnMesh({8.0f, 0.0f, 3.0f}));
    ob->transform().setRotation(angleAxis(90.0f, kUp));
    s.t.step();
    s.t.step();
    EXPECT_TRUE(s.nav.world().isOnMesh({11.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(s.nav.world().isOnMesh({8.0f, 0.0f, 3.0f}));
}

TEST(NavComponents, UnreachableDestinationEndsAtTheNearestPoint)
{
    NavMeshSource src = ground(-20.0f, 20.0f, 20.0f);
    src.addBox({10.0f, 1.5f, 0.0f}, {3.0f, 1.5f, 3.0f}); // a mesa, too steep to climb
    NavScene s(src);
    NavMeshAgent* a = s.agent({-10.0f, 0.0f, 0.0f}, 0.3f);
    // The target is the middle of the mesa's top, at y = 3. The call still succeeds, because there
    // is mesh near the point even though no path climbs to it.
    ASSERT_TRUE(a->setDestination({10.0f, 3.0f, 0.0f}));
    ASSERT_GT(s.walk(a, 30.0f), 0);
    EXPECT_TRUE(a->pathPartial());
    EXPECT_LT(a->transform().position().y, 0.5f);
    EXPECT_FALSE(a->setDestination({400.0f, 0.0f, 0.0f})) << "nowhere near the mesh";
    EXPECT_TRUE(a->arrived()) << "a refused destination leaves the old path alone";
}

TEST(NavComponents, StoppingAndClearingThePath)
{
    NavScene s(ground(-20.0f, 20.0f, 20.0f));
    NavMeshAgent* a = s.agent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->setDestination({10.0f, 0.0f, 0.0f}));
    s.t.stepSeconds(1.0f);
    a->setStopped(true);
    // Gives the agent time to brake before its position is sampled, so the next second measures
    // drift at rest and not the braking distance.
    s.t.stepSeconds(1.5f);
    const Vec3 held = a->transform().position();
    s.t.stepSeconds(1.0f);
    EXPECT_LT(glm::distance(a->transform().position(), held), 1e-3f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_TRUE(a->isStopped());

    a->setStopped(false);
    s.t.stepSeconds(1.0f);
    EXPECT_GT(a->transform().position().x, held.x + 1.0f);

    // Unlike setStopped(), this drops the path itself, so there is nothing to resume and arrived()
    // turns false along with hasPath().
    a->resetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->arrived());
    s.t.stepSeconds(2.0f);
    const Vec3 rest = a->transform().position();
    s.t.stepSeconds(1.0f);
    EXPECT_LT(glm::distance(a->transform().position(), rest), 1e-3f);
    // Coming to rest more than 1 short of x = 10 shows that the agent did not simply walk on to
    // the old destination.
    EXPECT_LT(rest.x, 10.0f - 1.0f);
}

TEST(NavComponents, MovingTheObjectByHandWarpsTheAgentAndKeepsItsDestination)
{
    // The horse's revive: put it back at its first way point, galloping on.
    NavScene s(ground(-20.0f, 20.0f, 20.0f));
    NavMeshAgent* a = s.agent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->setDestination({10.0f, 0.0f, 0.0f}));
    s.t.stepSeconds(3.0f);
    ASSERT_GT(a->transform().position().x, -5.0f);
    // Written straight to the transform between frames. The next step has to take this as the
    // agent's new place; if the nav position won instead, x would jump back above -5.
    a->transform().setPosition({-15.0f, 0.0f, 5.0f});
    s.t.step();
    EXPECT_LT(a->transform().position().x, -14.5f);
    // No new destination is given after the move, so arriving at x = 10 proves the old one was
    // kept and planned again from the new place.
    ASSERT_GT(s.walk(a, 20.0f), 0);
    EXPECT_NEAR(a->transform().position().x, 10.0f, 0.1f);
}

TEST(NavComponents, DisablingAnAgentForgetsItsPath)
{
    NavScene s(ground(-20.0f, 20.0f, 20.0f));
    NavMeshAgent* a = s.agent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->setDestination({10.0f, 0.0f, 0.0f}));
    s.t.stepSeconds(1.0f);
    a->setEnabled(false);
    // Disabling takes the agent out of the nav world at once, with no step needed. Enabling it
    // again puts it back on the mesh but without its path.
    EXPECT_EQ(s.nav.world().agentCount(), 0);
    EXPECT_FALSE(a->setDestination({0.0f, 0.0f, 5.0f}));
    const Vec3 p = a->transform().position();
    s.t.stepSeconds(1.0f);
    EXPECT_EQ(a->transform().position(), p);
    a->setEnabled(true);
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST(NavComponents, DescribeShowsDestinationDistanceArrivalSpeedAndObstacleState)
{
    NavScene s(ground(-20.0f, 20.0f, 20.0f));
    NavMeshAgent* a = s.agent({0.0f, 0.0f, 0.0f}, 0.5f);
    a->setSpeed(5.0f);
    NavMeshObstacle* ob = s.box({0.0f, 1.0f, 10.0f}, {1.0f, 2.0f, 1.0f});
    RecordingDescriber before;
    a->describe(before);
    // Without a path, describe() reports the distance as -1. The expected text goes through
    // std::to_string so that its decimals match the recorder's.
    EXPECT_EQ(before.fields.at("remainingDistance"), std::to_string(-1.0));
    EXPECT_EQ(before.fields.at("arrived"), "false");

    ASSERT_TRUE(a->setDestination({6.0f, 0.0f, 0.0f}));
    s.t.stepSeconds(0.2f);
    RecordingDescriber walking;
    a->describe(walking);
    EXPECT_NEAR(walking.number("destination.x"), 6.0, 1e-6);
    EXPECT_NEAR(walking.number("speed"), 5.0, 1e-6);
    // At speed 5 the agent covers at most about 1 of its 6 units in 0.2 seconds, so more than 3
    // must be left.
    EXPECT_GT(walking.number("remainingDistance"), 3.0);
    EXPECT_EQ(walking.fields.at("arrived"), "false");

    ASSERT_GT(s.walk(a, 10.0f), 0);
    RecordingDescriber there;
    a->describe(there);
    EXPECT_EQ(there.fields.at("arrived"), "true");
    EXPECT_LE(there.number("remainingDistance"), 0.5);

    RecordingDescriber obs;
    ob->describe(obs);
    EXPECT_EQ(obs.fields.at("enabled"), "true");
    ob->setEnabled(false);
    RecordingDescriber off;
    ob->describe(off);
    EXPECT_EQ(off.fields.at("enabled"), "false");
    // Read without a step after disabling, so describe() has to show the new state immediately.
    EXPECT_EQ(off.fields.at("blocking"), "false");
}

TEST(NavComponents, BackgroundBuildIsPolledEachFrameUntilReady)
{
    TestEngine t;
    NavSystem nav(t.engine());
    t.loadScene("level", [](SceneBuild&) {});
    GameObject* o = t->createObject("Enemy");
    o->transform().setPosition({-10.0f, 0.0f, 0.0f});
    auto* a = o->addComponent<NavMeshAgent>();
    // Enemies may be told where to go before the mesh is there.
    EXPECT_TRUE(a->setDestination({10.0f, 0.0f, 0.0f}));
    // The component accepts the destination and holds it as pending; it is not set again once the
    // mesh is ready.
    EXPECT_TRUE(a->pathPending());

    nav.buildAsync(ground(-30.0f, 30.0f, 30.0f));
    EXPECT_TRUE(nav.building());
    int frames = 0;
    // The test never polls the build itself, so the frame loop has to pick up the result. The
    // short sleep gives the worker real time, and the cap ends the wait if the build never
    // finishes.
    while (!nav.ready() && frames < 20000) {
        t.step();
        ++frames;
        if (!nav.ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(nav.ready());
    EXPECT_FALSE(nav.building());
    int walked = 0;
    while (!a->arrived() && walked < 1500) {
        t.step();
        ++walked;
    }
    EXPECT_TRUE(a->arrived());
    EXPECT_NEAR(o->transform().position().x, 10.0f, 0.1f);
}

TEST(NavComponents, MeshBuiltDuringABackgroundLoadGoesLiveWithItsScene)
{
    TestEngine t;
    NavSystem nav(t.engine());
    auto& scenes = t->scenes();
    scenes.registerScene(1, "A", [&](SceneBuild& b) { nav.build(ground(-20.0f, 20.0f, 10.0f), {}, &b.scene()); });
    // Starts false so that a load step that never runs fails the check at the end. A's ground
    // spans x from -20 to 20 and B's from 30 to 70, so x = 0 and x = 50 each belong to one mesh
    // alone.
    bool oldMeshDuringLoad = false;
    scenes.registerScene(2, "B", [&](SceneBuild& b) {
        // The steps copy this pointer, so they do not depend on this function's locals after it
        // has returned.
        Scene* scene = &b.scene();
        b.step([&nav, scene] { nav.buildAsync(ground(30.0f, 70.0f, 10.0f), {}, scene); });
        // Holds the load until B's mesh is built. builtFor() means built and not yet live, as the
        // next step still expects A's mesh to answer queries.
        b.pollingStep([&nav, scene] { return nav.builtFor(scene); });
        // A frame with B's mesh built while A still plays on its own.
        b.step([&] { oldMeshDuringLoad = nav.world().isOnMesh({0, 0, 0}) && !nav.world().isOnMesh({50, 0, 0}); });
    });
    ASSERT_TRUE(scenes.loadSceneNow("A"));
    EXPECT_TRUE(nav.builtFor(scenes.activeScene()));
    EXPECT_TRUE(nav.world().isOnMesh({0, 0, 0}));

    auto op = scenes.loadSceneAsync("B");
    ASSERT_TRUE(op);
    for (int i = 0; i < 20000 && !op->isDone(); ++i) {
        t.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(oldMeshDuringLoad);
    EXPECT_TRUE(nav.world().isOnMesh({50, 0, 0}));
    EXPECT_FALSE(nav.world().isOnMesh({0, 0, 0}));
    EXPECT_TRUE(nav.builtFor(scenes.activeScene()));
}

} // namespace
} // namespace rm
