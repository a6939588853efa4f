// The nav server on its own: builds, walks, obstacles, errors. Fixed step,
// no clock; the only waiting is on the background build.
#include "platform/engine/nav/NavWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace rm {
namespace {

// Exercises the nav world directly, with no engine, scene or components around it. A test builds a
// mesh from boxes, adds agents and obstacles by handle, sets a destination, and advances the world
// through walk(), which steps until the agent reports arrival or the time runs out. Results come
// from agentState() snapshots, isOnMesh() probes and the error codes of the calls. The fixtures
// supply an open square of ground or a narrow corridor, and the background build tests wait
// through poll() or waitForBuild(). This step length feeds both the stepping and walk()'s
// conversion from seconds to ticks, so the two stay in agreement.
constexpr float kDt = 0.02f;

NavMeshSource flatGround(float halfSize = 20.0f)
{
    NavMeshSource src;
    // Given as centre and half extents, which puts the walkable top at y = 0. The default makes a
    // square 40 on a side.
    src.addBox({0.0f, -0.5f, 0.0f}, {halfSize, 0.5f, halfSize});
    return src;
}

// Distance from p to an axis-aligned box footprint in the ground plane.
float footprintDistance(const glm::vec3& p, const glm::vec3& center, const glm::vec3& half)
{
    // Clamping each axis at zero makes the distance 0 inside the box or on its edge. For a box at
    // the origin with halves 1 and 5, a point at x = 3, z = 7 is 2 away on both axes, which gives
    // about 2.83.
    const float dx = std::max(std::abs(p.x - center.x) - half.x, 0.0f);
    const float dz = std::max(std::abs(p.z - center.z) - half.z, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// Strict bounds, so touching the edge is not a crossing. Height plays no part.
bool insideFootprint(const glm::vec3& p, const glm::vec3& center, const glm::vec3& half)
{
    return std::abs(p.x - center.x) < half.x && std::abs(p.z - center.z) < half.z;
}

// Steps until the agent arrives or `seconds` pass; calls `each` every tick.
template <class F> int walk(NavWorld& world, NavAgentId agent, float seconds, F each)
{
    // A limit of 20 seconds comes to about 1000 ticks. When they run out the result is -1, while
    // an arrival returns the tick count starting from 1.
    const int steps = static_cast<int>(seconds / kDt);
    for (int i = 0; i < steps; ++i) {
        world.step(kDt);
        const NavAgentState st = world.agentState(agent);
        // Called before the arrival check, so checks in the callback also cover the final
        // position.
        each(st);
        if (st.arrived)
            return i + 1;
    }
    return -1;
}
int walk(NavWorld& world, NavAgentId agent, float seconds)
{
    return walk(world, agent, seconds, [](const NavAgentState&) {});
}

class NavWorldTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so the tests on this fixture can rely on a ready
    // mesh.
    void SetUp() override { ASSERT_TRUE(world.build(flatGround())); }
    NavWorld world;
};

// --- Building -------------------------------------------------------------

TEST(NavBuild, RejectsEmptyGeometryAndNonsenseSettings)
{
    NavWorld world;
    EXPECT_EQ(world.build(NavMeshSource{}).error, NavError::InvalidInput);
    NavBuildSettings bad;
    bad.cellSize = 0.0f;
    EXPECT_EQ(world.build(flatGround(), bad).error, NavError::InvalidInput);
    // Back to the defaults first, so that the tile size is the one setting left to cause the
    // refusal.
    bad = {};
    bad.tileSize = 400;
    EXPECT_EQ(world.build(flatGround(), bad).error, NavError::InvalidInput);
    EXPECT_FALSE(world.ready());
}

TEST(NavBuild, NothingWalkableFailsCleanly)
{
    NavMeshSource wall; // a vertical quad: no triangle is flat enough
    wall.addTriangle({0, 0, 0}, {0, 3, 0}, {0, 0, 3});
    NavWorld world;
    // The geometry passes as input but yields no walkable surface, so the error is BuildFailed and
    // not the InvalidInput of an empty source.
    EXPECT_EQ(world.build(wall).error, NavError::BuildFailed);
    EXPECT_FALSE(world.ready());
}

TEST(NavBuild, BoxesCutHolesAndLowBoxesCanBeStoodOn)
{
    NavMeshSource src = flatGround();
    src.addBox({5.0f, 1.5f, 0.0f}, {1.0f, 1.5f, 1.0f});  // a crate too tall to climb
    src.addBox({-5.0f, 0.15f, 0.0f}, {1.5f, 0.15f, 1.5f}); // a step of 0.3 m
    NavWorld world;
    ASSERT_TRUE(world.build(src));
    EXPECT_TRUE(world.isOnMesh({0.0f, 0.0f, 0.0f}));
    // Probed at ground height beneath the crate, then at y = 3 on its top. The low step is probed
    // at y = 0.3, its own top, because agents can stand there.
    EXPECT_FALSE(world.isOnMesh({5.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(world.isOnMesh({5.0f, 3.0f, 0.0f})) << "a 1 m wide top is narrower than the agent's erosion";
    EXPECT_TRUE(world.isOnMesh({-5.0f, 0.3f, 0.0f}));
    EXPECT_GT(world.mesh()->polygonCount(), 0);
}

TEST(NavBuild, RotatedBoxesCarveWhereTheyStand)
{
    // A long thin box turned 90 degrees about Y runs along Z, not X.
    NavMeshSource src = flatGround();
    src.addBox({0.0f, 1.0f, 0.0f}, {6.0f, 1.0f, 0.3f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    NavWorld world;
    ASSERT_TRUE(world.build(src));
    // After the turn the box covers z from -6 to 6 and x from -0.3 to 0.3, so z = 4 is blocked and
    // x = 4 is free. Had the rotation been ignored, both answers would be reversed.
    EXPECT_FALSE(world.isOnMesh({0.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(world.isOnMesh({4.0f, 0.0f, 0.0f}));
}

TEST(NavBuild, BackgroundBuildBecomesReadyAndPlacesWaitingAgents)
{
    NavMeshSource src = flatGround(50.0f);
    for (int i = 0; i < 20; ++i)
        src.addBox({-40.0f + 4.0f * static_cast<float>(i), 1.0f, 20.0f}, {1.0f, 1.0f, 1.0f});
    NavWorld world;
    world.buildAsync(std::move(src));
    EXPECT_TRUE(world.building());

    // Agents and destinations may come before the mesh does.
    const NavAgentId agent = world.addAgent({-10.0f, 0.0f, 0.0f});
    // NotReady is not a refusal here. The destination is remembered as pending, and the walk
    // further down reaches it without a second call.
    EXPECT_EQ(world.setDestination(agent, {10.0f, 0.0f, 0.0f}).error, NavError::NotReady);
    EXPECT_TRUE(world.agentState(agent).pathPending);
    world.step(kDt); // stepping before the mesh is harmless

    bool ready = false;
    for (int frame = 0; frame < 20000 && !ready; ++frame) {
        // poll() is what brings the finished mesh into the world, so it has to be called
        // repeatedly; the sleep leaves the worker time between tries.
        ready = world.poll();
        if (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ready);
    EXPECT_FALSE(world.building());
    EXPECT_TRUE(world.lastBuildStatus());
    // No step has run since poll() returned true, so the waiting agent must have been placed on
    // the mesh as part of taking the build in.
    EXPECT_TRUE(world.agentState(agent).onMesh);
    ASSERT_GT(walk(world, agent, 20.0f), 0);
    EXPECT_NEAR(world.agentState(agent).position.x, 10.0f, 0.1f);
}

TEST(NavBuild, FailedBackgroundBuildLeavesTheOldMesh)
{
    NavWorld world;
    ASSERT_TRUE(world.build(flatGround()));
    world.buildAsync(NavMeshSource{});
    // buildAsync() returns before the source is judged for the caller, so the error surfaces here.
    // The mesh built earlier must still be in use afterwards.
    EXPECT_EQ(world.waitForBuild().error, NavError::InvalidInput);
    EXPECT_TRUE(world.ready());
    EXPECT_FALSE(world.building());
}

TEST(NavBuild, SupersededBackgroundBuildIsDiscarded)
{
    NavWorld world;
    world.buildAsync(flatGround(10.0f));
    world.buildAsync(flatGround(30.0f));
    ASSERT_TRUE(world.waitForBuild());
    // This corner lies outside the first ground, which ends at 10, and inside the second, which
    // ends at 30, so it shows which build won.
    EXPECT_TRUE(world.isOnMesh({25.0f, 0.0f, 25.0f}));
}

// --- Walking --------------------------------------------------------------

TEST_F(NavWorldTest, HandlesGoStaleWhenTheirSlotIsReused)
{
    const NavAgentId a = world.addAgent({0, 0, 0});
    world.removeAgent(a);
    const NavAgentId b = world.addAgent({1, 0, 0});
    // The slot is shared, so the index alone cannot tell the two handles apart. The old one must
    // still be recognised as stale, or a call through it would steer the new agent.
    EXPECT_EQ(a.index, b.index);
    EXPECT_FALSE(world.valid(a));
    EXPECT_TRUE(world.valid(b));
    EXPECT_EQ(world.setDestination(a, {5, 0, 5}).error, NavError::InvalidHandle);
    // A stale handle yields a state that is off the mesh instead of the state of the slot's new
    // owner.
    EXPECT_FALSE(world.agentState(a).onMesh);
    EXPECT_EQ(world.agentCount(), 1);
    // A default handle must not match an agent, even with a live one in the world.
    EXPECT_FALSE(world.valid(NavAgentId{}));

    const NavObstacleId o = world.addObstacle({});
    world.removeObstacle(o);
    EXPECT_EQ(world.setObstacleEnabled(o, true).error, NavError::InvalidHandle);
}

struct DetourCase {
    const char* name;
    bool carve;
};

class NavObstacleWalk : public ::testing::TestWithParam<DetourCase> {};

TEST_P(NavObstacleWalk, AgentWalksAroundObstacleAndArrives)
{
    const glm::vec3 boxCenter{0.0f, 1.0f, 0.0f};
    // The carved box is 10 long in Z and the other 2, so the carved case needs a far wider detour.
    const glm::vec3 boxHalf = GetParam().carve ? glm::vec3{1.0f, 1.0f, 5.0f} : glm::vec3{1.0f, 1.0f, 1.0f};
    // Builds a fresh world per run and hands back the end position, so that two identical runs can
    // be compared.
    auto run = [&](glm::vec3* endPos) {
        NavWorld world;
        EXPECT_TRUE(world.build(flatGround()));
        NavObstacleDesc obs;
        obs.center = boxCenter;
        obs.halfExtents = boxHalf;
        obs.carve = GetParam().carve;
        world.addObstacle(obs);
        NavAgentParams params;
        params.stoppingDistance = 0.5f;
        const NavAgentId agent = world.addAgent({-10.0f, 0.0f, 0.3f}, params);
        const glm::vec3 dest{10.0f, 0.0f, 0.0f};
        EXPECT_TRUE(world.setDestination(agent, dest));
        // closest starts far above any distance on this ground, so the first sample replaces it.
        // Both extremes are gathered over the whole walk, since the end position alone would not
        // show the route taken.
        float widest = 0.0f, closest = 1e9f;
        const int steps = walk(world, agent, 30.0f, [&](const NavAgentState& st) {
            EXPECT_FALSE(insideFootprint(st.position, boxCenter, boxHalf)) << "crossed the obstacle at tick " << world.tick();
            closest = std::min(closest, footprintDistance(st.position, boxCenter, boxHalf));
            widest = std::max(widest, std::abs(st.position.z));
        });
        EXPECT_GT(steps, 0) << "never arrived";
        const NavAgentState st = world.agentState(agent);
        EXPECT_TRUE(st.arrived);
        EXPECT_FALSE(st.pathPartial);
        EXPECT_LE(glm::distance(st.position, dest), params.stoppingDistance + 0.05f);
        // Getting past the box means passing one of its Z ends, so the largest sideways offset has
        // to exceed its half length.
        EXPECT_GT(widest, boxHalf.z) << "went round, not through";
        EXPECT_GT(closest, 0.2f);
        *endPos = st.position;
    };
    glm::vec3 first, second;
    run(&first);
    run(&second);
    // Same calls, same steps, same walk.
    EXPECT_EQ(first.x, second.x);
    // Exact equality on purpose: a tolerance would hide small differences between the runs.
    EXPECT_EQ(first.z, second.z);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NavObstacleWalk,
                         ::testing::Values(DetourCase{"Carved", true}, DetourCase{"Avoided", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavWorldTest, CarvedBoxTurnedAboutYBlocksAlongItsLength)
{
    // Our yaw turns +Z towards +X; at 45 degrees the box's long axis runs
    // along (1, 0, -1).
    NavObstacleDesc obs;
    obs.center = {0.0f, 1.0f, 0.0f};
    obs.halfExtents = {6.0f, 1.0f, 0.3f};
    // At 45 degrees the point (3, -3) lies about 4.24 along the long axis, within its half length
    // of 6, while (3, 3) is the same distance off to the side, far beyond the half width of 0.3. A
    // yaw of the wrong sign would swap them.
    obs.yaw = glm::radians(45.0f);
    world.addObstacle(obs);
    // The obstacle takes effect in the world's step, so the mesh is probed after one has run.
    world.step(kDt);
    EXPECT_FALSE(world.isOnMesh({3.0f, 0.0f, -3.0f}));
    EXPECT_TRUE(world.isOnMesh({3.0f, 0.0f, 3.0f}));
}

// A corridor 6 m wide cut off by an obstacle wall across it.
class NavCorridorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NavMeshSource src;
        src.addBox({0.0f, -0.5f, 0.0f}, {20.0f, 0.5f, 3.0f});
        ASSERT_TRUE(world.build(src));
        wall.center = {0.0f, 1.0f, 0.0f};
        // The half length of 4 exceeds the corridor's half width of 3, so the wall leaves no gap.
        // It is filled in but not added, which lets a test change it first.
        wall.halfExtents = {0.5f, 1.0f, 4.0f};
    }
    NavWorld world;
    NavObstacleDesc wall;
    const glm::vec3 start{-10.0f, 0.0f, 0.0f};
    const glm::vec3 dest{10.0f, 0.0f, 0.0f};
};

TEST_F(NavCorridorTest, DisabledObstacleDoesNotBlock)
{
    // Switched off before it is added, so the agent's path is planned with the obstacle already
    // disabled.
    wall.enabled = false;
    world.addObstacle(wall);
    const NavAgentId agent = world.addAgent(start);
    ASSERT_TRUE(world.setDestination(agent, dest));
    ASSERT_GT(walk(world, agent, 20.0f), 0);
    EXPECT_FALSE(world.agentState(agent).pathPartial);
    EXPECT_NEAR(world.agentState(agent).position.x, dest.x, 0.1f);
}

TEST_F(NavCorridorTest, EnabledObstacleBlocksAndDisablingItOpensTheWay)
{
    const NavObstacleId id = world.addObstacle(wall);
    const NavAgentId agent = world.addAgent(start);
    ASSERT_TRUE(world.setDestination(agent, dest));
    // Blocked: the agent walks to the wall and no further, and says so.
    ASSERT_GT(walk(world, agent, 20.0f), 0);
    NavAgentState st = world.agentState(agent);
    EXPECT_TRUE(st.pathPartial);
    EXPECT_LT(st.position.x, -wall.halfExtents.x);
    // With the wall's near face at x = -0.5, the agent must end between -3 and -0.5: in front of
    // the wall, yet not stuck far back near its start at -10.
    EXPECT_GT(st.position.x, -3.0f);

    ASSERT_TRUE(world.setObstacleEnabled(id, false));
    int steps = walk(world, agent, 1.0f); // the replanned path is no longer done
    // One second is too short to cover the rest of the way, so -1 is the right answer. A leftover
    // arrived flag from the blocked path would return 1 instead.
    EXPECT_LT(steps, 0);
    ASSERT_GT(walk(world, agent, 20.0f), 0);
    st = world.agentState(agent);
    EXPECT_FALSE(st.pathPartial);
    EXPECT_NEAR(st.position.x, dest.x, 0.1f);
}

TEST_F(NavCorridorTest, ObstacleDroppedOnAnAgentPushesItOut)
{
    // Stands at the very centre of the wall that is added next, so the mesh under it disappears.
    const NavAgentId agent = world.addAgent({0.0f, 0.0f, 0.0f});
    world.addObstacle(wall);
    world.step(kDt);
    world.step(kDt);
    const NavAgentState st = world.agentState(agent);
    EXPECT_TRUE(st.onMesh);
    // Either side will do, so the offset is compared without its sign against the wall's half
    // thickness.
    EXPECT_GE(std::abs(st.position.x), wall.halfExtents.x);
}

// --- Unreachable destinations --------------------------------------------

TEST_F(NavWorldTest, DestinationOffTheMeshSnapsToTheNearestPoint)
{
    const NavAgentId agent = world.addAgent({0.0f, 0.0f, 0.0f});
    // Beyond the edge of the ground and above it.
    ASSERT_TRUE(world.setDestination(agent, {21.5f, 2.0f, 0.0f}));
    ASSERT_GT(walk(world, agent, 20.0f), 0);
    const NavAgentState st = world.agentState(agent);
    EXPECT_NEAR(st.position.x, 20.0f - 0.5f, 0.35f); // the edge, less the agent radius
    EXPECT_NEAR(st.position.y, 0.0f, 0.3f);
    // The state keeps the destination as it was asked for, not the point it was snapped to.
    EXPECT_EQ(st.destination, glm::vec3(21.5f, 2.0f, 0.0f));
}

TEST_F(NavWorldTest, DestinationOnAnIslandEndsAtTheClosestReachablePoint)
{
    NavMeshSource src = flatGround();
    src.addBox({10.0f, 1.5f, 0.0f}, {3.0f, 1.5f, 3.0f}); // a mesa nobody can climb
    ASSERT_TRUE(world.build(src));
    // Confirms that the top has mesh of its own. Without it the destination would snap elsewhere
    // and the test would not cover an unconnected island.
    ASSERT_TRUE(world.isOnMesh({10.0f, 3.0f, 0.0f}));
    NavAgentParams params;
    params.stoppingDistance = 0.2f;
    const NavAgentId agent = world.addAgent({-10.0f, 0.0f, 0.0f}, params);
    ASSERT_TRUE(world.setDestination(agent, {10.0f, 3.0f, 0.0f}));
    ASSERT_GT(walk(world, agent, 30.0f), 0);
    const NavAgentState st = world.agentState(agent);
    EXPECT_TRUE(st.pathPartial);
    EXPECT_TRUE(st.arrived);
    // At the foot of the mesa, on whichever side the search liked best.
    const float fromMesa = glm::length(glm::vec2(st.position.x - 10.0f, st.position.z));
    // The mesa's sides are 3 from its centre and its corners about 4.24. With the agent's radius
    // of 0.5 added that gives roughly 3.5 to 4.74, which the bounds of 3 and 5 enclose.
    EXPECT_GT(fromMesa, 3.0f);
    EXPECT_LT(fromMesa, 5.0f);
    // Arrival is measured against target, the reachable point at the end of the partial path, and
    // not against the requested destination on top.
    EXPECT_LE(glm::distance(st.position, st.target), params.stoppingDistance + 0.05f);
}

TEST_F(NavWorldTest, DestinationFarFromAnyMeshIsRefusedAndTheOldPathKept)
{
    const NavAgentId agent = world.addAgent({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.setDestination(agent, {5.0f, 0.0f, 0.0f}));
    // Both refusals come after a valid destination, so the walk to x = 5 shows that neither
    // disturbed the path in place. NaN is rejected as bad input, not as a point without mesh.
    EXPECT_EQ(world.setDestination(agent, {500.0f, 0.0f, 0.0f}).error, NavError::NoNearbyMesh);
    EXPECT_EQ(world.setDestination(agent, {NAN, 0.0f, 0.0f}).error, NavError::InvalidInput);
    ASSERT_GT(walk(world, agent, 10.0f), 0);
    EXPECT_NEAR(world.agentState(agent).position.x, 5.0f, 0.1f);
}

TEST_F(NavWorldTest, AgentPlacedFarFromTheMeshStaysOffItWithoutCrashing)
{
    const NavAgentId agent = world.addAgent({0.0f, 50.0f, 0.0f});
    EXPECT_FALSE(world.agentState(agent).onMesh);
    // The destination itself is good; the call fails because the agent has no place on the mesh to
    // start from.
    EXPECT_EQ(world.setDestination(agent, {5.0f, 0.0f, 0.0f}).error, NavError::NoNearbyMesh);
    world.step(kDt);
    // The warp target floats 0.5 above the ground, which is near enough to be put on the mesh.
    ASSERT_TRUE(world.warp(agent, {1.0f, 0.5f, 1.0f}));
    EXPECT_TRUE(world.agentState(agent).onMesh);
}

// --- Stopping and clearing -------------------------------------------------

TEST_F(NavWorldTest, StoppedAgentBrakesKeepsItsPathAndWalksOnWhenResumed)
{
    const NavAgentId agent = world.addAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.setDestination(agent, {10.0f, 0.0f, 0.0f}));
    // The result is ignored, because walk() serves here to let two seconds pass and the agent is
    // not expected to arrive.
    walk(world, agent, 2.0f);
    ASSERT_GT(glm::length(world.agentState(agent).velocity), 1.0f);
    ASSERT_TRUE(world.setStopped(agent, true));
    walk(world, agent, 2.0f);
    // Sampled after two seconds of braking, so the second that follows checks for drift at rest.
    const NavAgentState held = world.agentState(agent);
    EXPECT_TRUE(held.stopped);
    EXPECT_TRUE(held.hasPath);
    EXPECT_FALSE(held.arrived);
    EXPECT_LT(glm::length(held.velocity), 1e-3f);
    walk(world, agent, 1.0f);
    EXPECT_NEAR(world.agentState(agent).position.x, held.position.x, 1e-3f);

    ASSERT_TRUE(world.setStopped(agent, false));
    ASSERT_GT(walk(world, agent, 20.0f), 0);
    EXPECT_NEAR(world.agentState(agent).position.x, 10.0f, 0.1f);
}

TEST_F(NavWorldTest, ResetPathClearsTheDestinationAndTheAgentComesToRest)
{
    const NavAgentId agent = world.addAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.setDestination(agent, {10.0f, 0.0f, 0.0f}));
    walk(world, agent, 2.0f);
    ASSERT_TRUE(world.resetPath(agent));
    NavAgentState st = world.agentState(agent);
    EXPECT_FALSE(st.hasDestination);
    EXPECT_FALSE(st.hasPath);
    EXPECT_FALSE(st.arrived);
    // With no path the world reports an infinite distance, so a comparison with a stopping
    // distance cannot pass by accident.
    EXPECT_TRUE(std::isinf(st.remainingDistance));
    walk(world, agent, 2.0f);
    st = world.agentState(agent);
    EXPECT_LT(glm::length(st.velocity), 1e-3f);
    EXPECT_LT(st.position.x, 0.0f);
    EXPECT_FALSE(st.arrived);
}

TEST_F(NavWorldTest, RemainingDistanceFollowsThePathRoundCorners)
{
    // A wall long enough that the path has more corners than the crowd keeps.
    NavMeshSource src = flatGround();
    // The walls stand at x = -6, -2, 2 and 6. Those with even i span z from -16 to 8 and those
    // with odd i from -8 to 16, so the agent has to weave between z above 8 and z below -8.
    for (int i = 0; i < 4; ++i)
        src.addBox({-6.0f + 4.0f * static_cast<float>(i), 1.0f, (i % 2 ? 4.0f : -4.0f)}, {0.5f, 1.0f, 12.0f});
    ASSERT_TRUE(world.build(src));
    const glm::vec3 from{-10.0f, 0.0f, 0.0f}, to{10.0f, 0.0f, 0.0f};
    const NavAgentId agent = world.addAgent(from);
    ASSERT_TRUE(world.setDestination(agent, to));
    // The crowd's first corridor comes from a short greedy search and is
    // tidied over the next second; measure against the tidied one.
    walk(world, agent, 2.0f);
    const NavAgentState st = world.agentState(agent);
    ASSERT_TRUE(st.hasPath);
    // Planned afresh from where the agent stands now, so both lengths cover the same remaining
    // stretch.
    const NavPathResult path = world.findPath(st.position, to);
    ASSERT_TRUE(path.status);
    ASSERT_GT(path.corners.size(), 5u) << "more corners than the crowd keeps";
    EXPECT_NEAR(st.remainingDistance, path.length(), 0.5f);
    // Guards against a straight-line answer: weaving round the walls is far longer than the direct
    // distance.
    EXPECT_GT(st.remainingDistance, glm::distance(st.position, to) + 10.0f);
}

TEST_F(NavWorldTest, AgentsWaitForAMeshAfterItIsCleared)
{
    const NavAgentId agent = world.addAgent({-5.0f, 0.0f, 0.0f});
    // Clearing the mesh takes the agent off it but leaves its handle usable for the calls below.
    world.clearMesh();
    EXPECT_FALSE(world.ready());
    EXPECT_FALSE(world.agentState(agent).onMesh);
    // The status is not checked, since there is no mesh to answer yet. The destination is held
    // until the build below, and the agent then walks to it without being told again.
    world.setDestination(agent, {5.0f, 0.0f, 0.0f});
    world.step(kDt);
    ASSERT_TRUE(world.build(flatGround()));
    ASSERT_GT(walk(world, agent, 10.0f), 0);
    EXPECT_NEAR(world.agentState(agent).position.x, 5.0f, 0.1f);
}

} // namespace
} // namespace rm
