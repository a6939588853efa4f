/*
 * Builds a small street scene, turns its colliders into a navigation mesh as part of the scene
 * load, and sends an agent across it. One build step starts the asynchronous mesh build and a
 * polling step holds the load open until the NavSystem reports the mesh built for that scene. Only
 * then do the checks query the mesh directly and steer a NavMeshAgent round a wall.
 */
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/nav/StaticGeometry.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace rm {
namespace {

// The position is the box's centre and the size its full extents: a height of 1 at y = -0.5 puts
// the ground's top at y = 0.
GameObject* box(Scene& s, const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject* o = s.createObject(name);
    o->transform().setPosition(pos);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return o;
}

TEST(StaticGeometry, TheSceneCollidersBecomeTheNavMeshDuringTheLoad) {
    TestEngine t;
    PhysicsWorld physics(t.engine());
    NavSystem nav(t.engine());
    t->scenes().registerScene(2, "Street", [&](SceneBuild& b) {
        Scene& s = b.scene();
        box(s, "Ground", {0, -0.5f, 0}, {40, 1, 20});
        box(s, "Wall", {0, 1.5f, 0}, {1, 3, 12});             // blocks the straight line
        box(s, "Zone", {-5, 1, 6}, {2, 2, 2}, true);           // a trigger is no ground
        GameObject* crate = box(s, "Crate", {5, 0.5f, -6}, {1, 1, 1});
        crate->addComponent<Rigidbody>();                      // moves: not part of the mesh
        Scene* scene = &s;
        // The steps take the scene pointer by value, since they can run after this lambda and its
        // local names are gone.
        b.step([&nav, scene] { nav.buildAsync(StaticGeometry::fromScene(*scene), {}, scene); });
        b.pollingStep([&nav, scene] { return nav.builtFor(scene); });
    });
    auto op = t->scenes().loadSceneAsync("Street");
    // The sleep gives the asynchronous build real time between frames; the bound ends a stuck load
    // after at least 20 s.
    for (int i = 0; i < 20000 && !op->isDone(); ++i) {
        t.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(nav.world().isOnMesh({-10, 0, 0}));
    EXPECT_FALSE(nav.world().isOnMesh({30, 0, 0}));  // beyond the ground

    GameObject* walker = t->createObject("Walker");
    walker->transform().setPosition({-10, 0, 0});
    auto* agent = walker->addComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->setDestination({10, 0, 0}));
    float closestToWall = 1e9f;
    for (int i = 0; i < 3000 && !agent->arrived(); ++i) {
        t.step();
        Vec3 p = walker->transform().position();
        // Samples count only alongside the wall, which ends at z = -6 and 6; beyond its ends the
        // walker may cross x = 0. The wall is 0.5 thick on either side of x = 0.
        if (std::abs(p.z) < 6.0f) closestToWall = std::min(closestToWall, std::abs(p.x));
    }
    EXPECT_TRUE(agent->arrived());
    EXPECT_GT(closestToWall, 0.5f);  // went round the wall's ends, never through it
}

} // namespace
} // namespace rm
