// Ray casts and sphere overlap through the components: what is hit, what
// is skipped (other layers, inactive objects, triggers by default).
#include "PhysicsTestScene.h"

#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <memory>

using namespace rm;
using namespace rm::test;

namespace {

// An empty fixture: the engine `t` and the helpers `box`, `sphere` and `object` come from the
// base. Sizes given to `box` are full edge lengths, so a 0.5 deep box centred at z = 5 has its
// front face at 4.75.
class Queries : public PhysicsTestScene {};

// Sorting makes the comparison independent of the order in which the query returns colliders.
// Duplicates are kept on purpose: a collider reported twice makes the list differ from the
// expected one.
std::vector<std::string> names(const std::vector<Component*>& cs) {
    std::vector<std::string> out;
    for (Component* c : cs) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(Queries, RaycastHitsTheNearestColliderOfTheMaskedLayers) {
    // Along +Z: a trigger at 2, an inactive wall at 3, layer 13 at 5, layer 0 at 8.
    BoxCollider* zone = box("Zone", {0, 0, 2}, {2, 2, 0.5f});
    // The trigger is the closest thing on the ray, its face at 1.75, so a query that forgot to
    // skip triggers would report it first.
    zone->setTrigger(true);
    box("Hidden", {0, 0, 3}, {2, 2, 0.5f})->gameObject().setActive(false);
    BoxCollider* enemy = box("Enemy", {0, 0, 5}, {2, 2, 0.5f}, 13);
    box("Civilian", {0, 0, 8}, {2, 2, 0.5f}, 0);

    // With the default arguments the ray passes the trigger and the inactive wall and stops at 5 -
    // 0.25 = 4.75. The normal points back at the origin of the ray.
    auto hit = Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Enemy");
    EXPECT_EQ(hit->collider, enemy);
    EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.75f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    // The mask filters before the nearest hit is picked: Enemy on layer 13 stands in front but
    // must not shadow Civilian. Zone shares layer 0 with Civilian and is still skipped, because it
    // is a trigger.
    auto civil = Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, layerBit(0));
    ASSERT_TRUE(civil);
    EXPECT_EQ(civil->gameObject->name(), "Civilian");

    auto withTriggers = Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAllLayers,
                                         QueryTriggers::Collide);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider, zone);

    // The first solid face is at 4.75, beyond the reach of 4. Zone and Hidden lie within reach and
    // must not count.
    EXPECT_FALSE(Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}, 4.0f)) << "out of reach";
    EXPECT_FALSE(Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, layerBit(7)));
}

// No step runs between a switch and the next ray, so enabling and activating must reach the
// physics world at once. The two switches are tried one after the other, as either alone must hide
// the wall.
TEST_F(Queries, ReactivatedObjectsAndReEnabledCollidersAreHitAgain) {
    BoxCollider* wall = box("Wall", {0, 0, 3}, {2, 2, 0.5f});
    ASSERT_TRUE(Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}));
    wall->setEnabled(false);
    EXPECT_FALSE(Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}));
    wall->setEnabled(true);
    EXPECT_TRUE(Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}));
    wall->gameObject().setActive(false);
    EXPECT_FALSE(Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}));
    wall->gameObject().setActive(true);
    EXPECT_TRUE(Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1}));
}

// The boxes are created out of order, so hits returned in creation order would fail. Aside spans x
// from 4.5 to 5.5 and the ray along x = 0 misses it.
TEST_F(Queries, RaycastAllIsSortedByDistanceWithOneHitPerCollider) {
    box("Far", {0, 0, 9}, Vec3(1.0f));
    box("Near", {0, 0, 3}, Vec3(1.0f));
    box("Mid", {0, 0, 6}, Vec3(1.0f));
    box("Aside", {5, 0, 6}, Vec3(1.0f));
    auto hits = Physics::raycastAll(t.engine(), {0, 0, 0}, {0, 0, 1}, 20.0f);
    // An assertion that stops the test here, since the lines below index the list.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Near");
    EXPECT_EQ(hits[1].gameObject->name(), "Mid");
    EXPECT_EQ(hits[2].gameObject->name(), "Far");
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(Queries, StaticCollidersFollowTheirTransformAtTheNextStep) {
    BoxCollider* b = box("Crate", {0, 0, 3}, Vec3(1.0f));
    b->transform().setPosition({0, 0, 6});
    // A moved static collider is picked up during a step, so the ray has to come after it. The
    // front face is then at 6 - 0.5 = 5.5.
    t.step();
    auto hit = Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    // A scale change reshapes the box.
    b->transform().setLocalScale({1, 1, 4});
    // Scaled by 4 in z, the unit box has a half depth of 2, which brings the front face to 6 - 2 =
    // 4.
    t.step();
    hit = Physics::raycast(t.engine(), {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

TEST_F(Queries, RaycastHitsATriangleMesh) {
    GameObject* o = object("Terrain", {0, 1, 0});
    auto* mesh = o->addComponent<MeshCollider>();
    // A flat square at local y = 0, cut along the diagonal x = z. The ray comes down at x = 2, z =
    // 3 and so meets the second triangle, and the object's own height puts the hit at world y = 1.
    mesh->setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    EXPECT_EQ(mesh->triangleCount(), 2);
    auto hit = Physics::raycast(t.engine(), {2, 5, 3}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    // Either sign is accepted: the test fixes the axis of the normal, not which side of the
    // surface it faces.
    EXPECT_NEAR(std::abs(hit->normal.y), 1.0f, 1e-4f);
}

// Each shape placed near a unit sphere at the origin; `touching` is the truth.
struct OverlapCase {
    // Also the name of the object, which is how a result is matched to its case.
    const char* name;
    // Centre of a box with edges of 1, so its faces lie 0.5 away.
    Vec3 position;
    bool touching;
};

TEST_F(Queries, OverlapSphereFindsEveryTouchingColliderAndOnlyThose) {
    const OverlapCase cases[] = {
        {"Inside", {0.2f, 0, 0}, true},
        {"Grazing", {1.4f, 0, 0}, true},       // box face at 0.9
        {"JustOut", {1.6f, 0, 0}, false},      // face at 1.1
        // Box corner at (0.8, 0.8, 0): 1.13 from the centre, though the
        // bounding boxes overlap.
        {"CornerOut", {1.3f, 1.3f, 0}, false},
        {"CornerIn", {1.1f, 1.1f, 0}, true},   // corner at 0.85
        {"Far", {5, 0, 0}, false},
    };
    for (const auto& c : cases) box(c.name, c.position, Vec3(1.0f));
    SphereCollider* ball = sphere("Ball", {0, -1.5f, 0}, 0.6f);  // top at -0.9: in
    sphere("Pebble", {0, -2.5f, 0}, 0.4f);                       // top at -2.1: out

    auto found = names(Physics::overlapSphere(t.engine(), {0, 0, 0}, 1.0f));
    // Ball is not in the table and is added by hand. Pebble is left out here, so finding it fails
    // the comparison.
    std::vector<std::string> want{"Ball"};
    for (const auto& c : cases)
        if (c.touching) want.push_back(c.name);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(found, want);
    (void)ball;
}

// Each box contains or touches the centre of the sphere, so distance plays no part and the filters
// alone decide the result.
TEST_F(Queries, OverlapSphereHonoursLayersTriggersAndActivity) {
    box("Civilian", {0.5f, 0, 0}, Vec3(1.0f), 1);
    box("Enemy", {-0.5f, 0, 0}, Vec3(1.0f), 13);
    box("Zone", {0, 0.5f, 0}, Vec3(1.0f))->setTrigger(true);
    box("Gone", {0, -0.5f, 0}, Vec3(1.0f))->gameObject().setActive(false);

    EXPECT_EQ(names(Physics::overlapSphere(t.engine(), {0, 0, 0}, 1.0f)),
              (std::vector<std::string>{"Civilian", "Enemy"}));
    EXPECT_EQ(names(Physics::overlapSphere(t.engine(), {0, 0, 0}, 1.0f, layerBit(13))),
              (std::vector<std::string>{"Enemy"}));
    // Asking for triggers adds Zone but not Gone: an inactive object stays out whatever the filter
    // says.
    EXPECT_EQ(names(Physics::overlapSphere(t.engine(), {0, 0, 0}, 1.0f, kAllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"Civilian", "Enemy", "Zone"}));
}

TEST_F(Queries, QueriesWithoutAWorldFindNothing) {
    // A second engine, separate from the fixture's, in which no physics world is registered.
    TestEngine bare;
    EXPECT_FALSE(Physics::raycast(bare.engine(), {0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::overlapSphere(bare.engine(), {0, 0, 0}, 1.0f).empty());
    // A collider without a world is inert, not a crash.
    bare.loadScene("bare", [](SceneBuild&) {});
    GameObject* o = bare->createObject("Lonely");
    EXPECT_FALSE(o->addComponent<BoxCollider>()->body().hasBody());
}

// Uses no fixture, because the world has to be destroyed in the middle of the test while the
// engine and its objects live on.
TEST(PhysicsLifetime, CollidersOutlivingTheirWorldGoInert) {
    TestEngine t;
    // Constructing the world with an engine also registers it as that engine's service, which the
    // next line checks.
    auto world = std::make_unique<PhysicsWorld>(t.engine());
    EXPECT_EQ(t->service<PhysicsWorld>(), world.get());
    t.loadScene("lifetime", [](SceneBuild&) {});
    GameObject* live = t->createObject("Live");
    auto* a = live->addComponent<BoxCollider>();
    GameObject* asleep = t->createObject("Asleep");
    asleep->addComponent<SphereCollider>();
    // Put to sleep while the world still exists, so that waking it later runs the activation path
    // with no world there.
    asleep->setActive(false);
    world.reset();  // before the engine: its service entry goes with it
    EXPECT_EQ(t->service<PhysicsWorld>(), nullptr);
    EXPECT_FALSE(a->body().hasBody());
    asleep->setActive(true);  // no world to join: inert
    // The opposite path: this collider had joined the world, and leaving must not touch the
    // destroyed one.
    live->setActive(false);
    t.stepFrames(2);
    t->destroy(asleep);
    // Nothing is checked after this; getting through the steps and the destruction is the result.
    t.step();
}

TEST_F(Queries, RaysStartingInsideAColliderDoNotHitIt) {
    box("Box", {0, 0, 0}, Vec3(2.0f));
    sphere("Ball", {10, 0, 0}, 1.0f);
    GameObject* p = object("Pill", {20, 0, 0});
    p->addComponent<CapsuleCollider>();
    // The shapes stand 10 apart along x while the rays run along y and z, so a ray can meet just
    // the shape it starts in.
    for (float x : {0.0f, 10.0f, 20.0f}) {
        // The reach of 5 goes well past the far side, at 1 for the box and the ball. No hit
        // therefore means that neither a hit at distance 0 nor the exit surface is reported.
        EXPECT_FALSE(Physics::raycast(t.engine(), {x, 0, 0}, {0, 1, 0}, 5.0f)) << x;
        EXPECT_FALSE(Physics::raycast(t.engine(), {x, 0.5f, 0}, {0, 0, 1}, 5.0f)) << x;
    }
}
