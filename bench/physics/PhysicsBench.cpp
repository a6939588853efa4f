// Ray casts and sphere overlaps in a 1,000-collider scene, each beside the
// bare Bullet call it wraps: the ratio is what our layers cost.
//   Bare*   btCollisionWorld::rayTest / contactTest with Bullet's own callbacks
//   World*  PhysicsWorld (handles, layer mask, trigger filter)
//   Scene*  Physics:: (answers in components and GameObjects)
//   Paired* all three alternating, with the ratios as counters
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace rm;

namespace {

// A query prepared in advance. The direction is normalised when the scene is built, so a length
// along it is in metres.
struct Ray {
    Vec3 origin, direction;
};

// 1,000 static boxes and spheres over 100 m x 100 m, on four layers.
struct BenchScene {
    Engine engine{7};
    // The Bare, World and Scene forms end up in this one world, so they search the same colliders.
    PhysicsWorld world;
    std::vector<Ray> rays;
    // Centres for the overlap queries, as many as there are rays.
    std::vector<Vec3> centres;

    BenchScene() {
        // The Scene forms are handed just the engine, so the world has to be attached to it for
        // them to reach these colliders.
        world.attach(engine);
        engine.scenes().registerScene(0, "bench", [](SceneBuild&) {});
        engine.scenes().loadSceneNow("bench");
        // A fixed seed, so repeated runs of one build query the same scene.
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> xz(-50.0f, 50.0f), y(0.0f, 6.0f), size(0.3f, 3.0f), unit(-1.0f, 1.0f);
        for (int i = 0; i < 1000; ++i) {
            GameObject* o = engine.createObject("c" + std::to_string(i));
            o->transform().setPosition({xz(rng), y(rng), xz(rng)});
            // Layers follow i % 4 and shapes follow i % 2, so boxes sit on layers 1 and 3, spheres
            // on 0 and 2.
            o->setLayer(i % 4);
            if (i % 2) o->addComponent<BoxCollider>()->setSize({size(rng), size(rng), size(rng)});
            else o->addComponent<SphereCollider>()->setRadius(size(rng) * 0.5f);
        }
        // One step before anything is timed, so the work of a first step over 1,000 new colliders
        // does not land in a measurement.
        world.step(0.02f);
        // 1024 is a power of two, which lets the benchmarks wrap their index with & 1023. Changing
        // one number means changing the other.
        for (int i = 0; i < 1024; ++i) {
            // The vertical part is scaled down to keep the rays fairly flat, so they run among the
            // colliders instead of leaving the 6 m high layer at once.
            Vec3 d(unit(rng), unit(rng) * 0.2f, unit(rng));
            rays.push_back({{xz(rng), y(rng), xz(rng)}, glm::normalize(d)});
            centres.push_back({xz(rng), y(rng), xz(rng)});
        }
    }
};

// The scene is not deleted, so references to it hold until the process ends. Being shared, it has
// to be left unchanged by benchmarks that others follow.
BenchScene& scene() {
    static auto* s = new BenchScene();  // built once, for every benchmark
    return *s;
}

constexpr float kRayLength = 60.0f;
constexpr float kSphereRadius = 3.0f;

// The baseline for a ray cast. It goes straight to the Bullet world that PhysicsWorld wraps, so
// what differs between the forms is the code around the call.
void BareRaycast(benchmark::State& state) {
    BenchScene& s = scene();
    btDiscreteDynamicsWorld* bw = s.world.bulletWorld();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = s.rays[i++ & 1023];
        // Bullet takes the two end points of a ray, not a direction and length. Any direct caller
        // has to do this conversion, so it is timed.
        const btVector3 from = toBt(r.origin), to = toBt(r.origin + r.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bw->rayTest(from, to, cb);
        // Adds 0 or 1. The resulting hitRate is reported by the three ray benchmarks, and
        // comparing it shows whether they find about the same.
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}

// The same rays through PhysicsWorld. The query index starts at 0 here too, so the forms go
// through the rays in the same order.
void WorldRaycast(benchmark::State& state) {
    BenchScene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = s.rays[i++ & 1023];
        auto hit = s.world.raycast(r.origin, r.direction, kRayLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}

void SceneRaycast(benchmark::State& state) {
    BenchScene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = s.rays[i++ & 1023];
        auto hit = Physics::raycast(s.engine, r.origin, r.direction, kRayLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}

// Bullet's contact test with the collecting a caller must do anyway: the
// objects with a point at distance < 0, each once.
struct BareCollector : btCollisionWorld::ContactResultCallback {
    // The probe itself, to be set before the test. Without it the collector could not tell which
    // side of a pair is the object that was found.
    const btCollisionObject* self = nullptr;
    std::vector<const btCollisionObject*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points where the shapes are merely close. A distance below 0 means
        // they really overlap.
        if (cp.getDistance() >= 0) return 0;
        // The probe may come as either half of the pair, so the other half is chosen by comparing
        // with self.
        const btCollisionObject* o = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        // One object can report several contact points, so it is looked up before being added. A
        // linear search will do for the few objects around a 3 m sphere.
        for (auto* f : found)
            if (f == o) return 0;
        found.push_back(o);
        return 0;
    }
};

void BareOverlapSphere(benchmark::State& state) {
    BenchScene& s = scene();
    btDiscreteDynamicsWorld* bw = s.world.bulletWorld();
    // The shape is declared before the probe, which keeps a bare pointer to it, so it is destroyed
    // after the probe. The probe is not added to the world and does not show up in other queries.
    btSphereShape shape(kSphereRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(s.centres[i++ & 1023])));
        // A new collector for each query, so growing its list is part of the bare cost.
        BareCollector cb;
        cb.self = &probe;
        bw->contactTest(&probe, cb);
        found += cb.found.size();
        benchmark::DoNotOptimize(cb.found.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["found"] = double(found) / double(state.iterations());
}

void WorldOverlapSphere(benchmark::State& state) {
    BenchScene& s = scene();
    std::vector<BodyId> out;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // Empties the list but keeps its storage, so after the first queries this form seldom has
        // to allocate, unlike the bare collector.
        out.clear();
        found += size_t(s.world.overlapSphere(s.centres[i++ & 1023], kSphereRadius, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["found"] = double(found) / double(state.iterations());
}

void SceneOverlapSphere(benchmark::State& state) {
    BenchScene& s = scene();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // The result is a new container on each call, and making and freeing it belongs to the
        // cost of this form.
        auto cs = Physics::overlapSphere(s.engine, s.centres[i++ & 1023], kSphereRadius);
        found += cs.size();
        benchmark::DoNotOptimize(cs.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["found"] = double(found) / double(state.iterations());
}

// The machine is shared: separate runs drift more than the overhead we
// look for. These alternate batches of the three forms over the same
// queries and report per-query times and ratios from one run.
template <class Bare, class World, class Scene>
void paired(benchmark::State& state, Bare bare, World world, Scene sceneCall) {
    using Clock = std::chrono::steady_clock;
    // Queries per clock reading. With 64 in a batch the two clock calls weigh little on each
    // query, and 16 iterations go once through the 1024 queries.
    constexpr int kBatch = 64;
    double tBare = 0, tWorld = 0, tScene = 0;
    size_t i = 0;
    // Runs one batch of f from query start and returns the nanoseconds it took. The index is
    // wrapped here, so f receives a value from 0 to 1023.
    auto time = [&](auto& f, size_t start) {
        const auto t0 = Clock::now();
        for (int k = 0; k < kBatch; ++k) f((start + size_t(k)) & 1023);
        return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    };
    int turn = 0;
    for (auto _ : state) {
        // Whoever runs first on a batch warms the cache for the others:
        // take turns.
        for (int k = 0; k < 3; ++k) {
            // With turn = 0 the order is bare, world, scene; with 1 it is world, scene, bare; with
            // 2 it is scene, bare, world. Over three iterations each form goes first once.
            switch ((turn + k) % 3) {
            case 0: tBare += time(bare, i); break;
            case 1: tWorld += time(world, i); break;
            case 2: tScene += time(sceneCall, i); break;
            }
        }
        turn = (turn + 1) % 3;
        // Moves on after the three forms have run the same batch. Advancing inside the loop would
        // give them different queries and spoil the ratio.
        i += kBatch;
    }
    // Queries run by each form, not by the three together. The library's own time column covers
    // one batch of each, 192 queries, so the counters are the figures to read.
    const double n = double(state.iterations()) * kBatch;
    state.counters["bareNs"] = tBare / n;
    state.counters["worldNs"] = tWorld / n;
    state.counters["sceneNs"] = tScene / n;
    // A ratio of 1.2 means the layer adds 20 percent to the bare call.
    state.counters["worldRatio"] = tWorld / tBare;
    state.counters["sceneRatio"] = tScene / tBare;
}

void PairedRaycast(benchmark::State& state) {
    BenchScene& s = scene();
    btDiscreteDynamicsWorld* bw = s.world.bulletWorld();
    // Does the same work as the loop of BareRaycast, minus the hit count. Keep the two in line so
    // that their figures stay comparable.
    auto bare = [&](size_t k) {
        const Ray& r = s.rays[k];
        const btVector3 from = toBt(r.origin), to = toBt(r.origin + r.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bw->rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    };
    auto world = [&](size_t k) {
        auto hit = s.world.raycast(s.rays[k].origin, s.rays[k].direction, kRayLength);
        benchmark::DoNotOptimize(hit);
    };
    auto sceneCall = [&](size_t k) {
        auto hit = Physics::raycast(s.engine, s.rays[k].origin, s.rays[k].direction, kRayLength);
        benchmark::DoNotOptimize(hit);
    };
    paired(state, bare, world, sceneCall);
}

void PairedOverlapSphere(benchmark::State& state) {
    BenchScene& s = scene();
    btDiscreteDynamicsWorld* bw = s.world.bulletWorld();
    btSphereShape shape(kSphereRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    // Shared by the batches, so the list keeps the storage it has grown to.
    std::vector<BodyId> out;
    auto bare = [&](size_t k) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(s.centres[k])));
        BareCollector cb;
        cb.self = &probe;
        bw->contactTest(&probe, cb);
        benchmark::DoNotOptimize(cb.found.data());
    };
    auto world = [&](size_t k) {
        out.clear();
        s.world.overlapSphere(s.centres[k], kSphereRadius, out);
        benchmark::DoNotOptimize(out.data());
    };
    auto sceneCall = [&](size_t k) {
        auto cs = Physics::overlapSphere(s.engine, s.centres[k], kSphereRadius);
        benchmark::DoNotOptimize(cs.data());
    };
    paired(state, bare, world, sceneCall);
}

// A step with 50 dynamic crates tumbling among the 1,000 static colliders,
// against Bullet's own stepSimulation on the same world: what the pose
// hooks and the contact scan add.
void PairedStep(benchmark::State& state) {
    // An engine and world of its own. Moving crates in the shared scene would change what the
    // query benchmarks find.
    Engine engine{3};
    PhysicsWorld world;
    world.attach(engine);
    engine.scenes().registerScene(0, "step", [](SceneBuild&) {});
    engine.scenes().loadSceneNow("step");
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> xz(-50.0f, 50.0f), y(0.0f, 6.0f), size(0.3f, 3.0f);
    GameObject* ground = engine.createObject("ground");
    ground->transform().setPosition({0, -0.5f, 0});
    // The slab is 1 m thick and centred at -0.5, so its top is at y = 0. With the 999 boxes below
    // it makes up the 1,000 static colliders.
    ground->addComponent<BoxCollider>()->setSize({120, 1, 120});
    for (int i = 0; i < 999; ++i) {
        GameObject* o = engine.createObject("s");
        o->transform().setPosition({xz(rng), y(rng), xz(rng)});
        o->addComponent<BoxCollider>()->setSize({size(rng), size(rng), size(rng)});
    }
    std::vector<GameObject*> crates;
    auto drop = [&] {
        // Seeded anew on each call, so every drop starts from the same positions and the stretches
        // between drops are alike.
        std::mt19937 r(9);
        std::uniform_real_distribution<float> u(-4.0f, 4.0f);
        for (int i = 0; i < 50; ++i) {
            GameObject* o = crates[size_t(i)];
            // Ten heights from 2.0 m to 11.9 m, with five crates on each, so the crates land one
            // after another.
            o->transform().setPosition({u(r), 2.0f + 1.1f * float(i % 10), u(r)});
            // Without this the crates would begin the new drop with the speed they had before it.
            o->getComponent<Rigidbody>()->setVelocity({0, 0, 0});
        }
    };
    for (int i = 0; i < 50; ++i) {
        GameObject* o = engine.createObject("d");
        o->addComponent<BoxCollider>();
        // The rigid body is what makes this object move. The static boxes above have a collider
        // alone.
        o->addComponent<Rigidbody>();
        crates.push_back(o);
    }
    drop();
    btDiscreteDynamicsWorld* bw = world.bulletWorld();
    using Clock = std::chrono::steady_clock;
    double tOurs = 0, tBare = 0;
    // Counts iterations, and each runs two steps of 0.02 s. The 100 iterations between drops are
    // therefore 4 s of simulated time.
    int n = 0;
    for (auto _ : state) {
        // Keep them moving: the pile is dropped again every 100 steps.
        if (n % 100 == 0) drop();
        // The two forms take turns at going first, as the second one meets a world the first has
        // just moved and loaded into the cache.
        const bool oursFirst = (n & 1) == 0;
        for (int k = 0; k < 2; ++k) {
            const auto t0 = Clock::now();
            // For even n, k = 0 runs ours and k = 1 the bare step; for odd n it is the other way
            // round. The same test picks the total below and must stay identical. Zero substeps
            // makes Bullet advance once by the full 0.02 s instead of splitting the time into its
            // own fixed steps.
            if ((k == 0) == oursFirst) world.step(0.02f);
            else bw->stepSimulation(0.02f, 0);
            const double dt = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            ((k == 0) == oursFirst ? tOurs : tBare) += dt;
        }
        // Kept outside the two timed parts, so running event handlers counts for neither form.
        world.deliverEvents();
        ++n;
    }
    // Nanoseconds to microseconds, then per step, as each form runs once per iteration.
    state.counters["bareUs"] = tBare / 1000.0 / double(n);
    state.counters["worldUs"] = tOurs / 1000.0 / double(n);
    state.counters["worldRatio"] = tOurs / tBare;
}

// One character move (depenetration, up, slide, down, ground probe) on the
// ground among the 1,000 colliders; no bare call does this.
void ControllerMove(benchmark::State& state) {
    BenchScene& s = scene();
    // The library may call this function several times while it looks for an iteration count. The
    // static makes sure the floor and player are added to the shared scene once.
    static GameObject* player = [&] {
        GameObject* g = s.engine.createObject("floor");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->setSize({120, 1, 120});
        GameObject* p = s.engine.createObject("player");
        // Starts 5 cm above the floor, so the first move does not begin inside it.
        p->transform().setPosition({0, 0.05f, 0});
        p->addComponent<CharacterController>()->setCenter({0, 1, 0});
        return p;
    }();
    auto* cc = player->getComponent<CharacterController>();
    float angle = 0.0f;
    for (auto _ : state) {
        // Turning by 0.01 rad while moving 0.08 m traces a circle of 8 m radius where nothing
        // blocks the way, about 628 moves a lap. The player thus stays among the colliders however
        // long the run is, and the small downward part presses it to the ground.
        angle += 0.01f;
        cc->move({0.08f * std::cos(angle), -0.04f, 0.08f * std::sin(angle)});
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

} // namespace

// Benchmarks run in the order they are registered here.
BENCHMARK(PairedStep);
BENCHMARK(PairedRaycast);
BENCHMARK(PairedOverlapSphere);
BENCHMARK(BareRaycast);
BENCHMARK(WorldRaycast);
BENCHMARK(SceneRaycast);
BENCHMARK(BareOverlapSphere);
BENCHMARK(WorldOverlapSphere);
BENCHMARK(SceneOverlapSphere);
// Last: it adds a floor and a player to the shared scene.
BENCHMARK(ControllerMove);

BENCHMARK_MAIN();
