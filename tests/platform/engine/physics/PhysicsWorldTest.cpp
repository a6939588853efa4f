// The server on its own: handles, layers, forces and the event buffer,
// with no GameObject in sight.
#include "platform/engine/physics/PhysicsBodyListener.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rm;

namespace {

// Takes half extents, unlike a BoxCollider's full size: Vec3(0.5f) is a 1 m cube. Bodies are
// static unless a type is given.
BodyDef boxDef(Vec3 pos, Vec3 half, BodyType type = BodyType::Static) {
    BodyDef d;
    d.type = type;
    d.position = pos;
    d.shape.kind = ShapeKind::Box;
    d.shape.halfExtents = half;
    return d;
}

// Writes events as "receiver.kind:other", such as "zone.enter:walker". Several recorders can share
// one vector, which makes the order between them visible.
struct Recorder : PhysicsBodyListener {
    std::string name;
    std::vector<std::string>* out = nullptr;
    void onPhysicsEvent(PhysicsWorld&, const PhysicsEvent& e) override {
        // Indexed by the event type's number, so the words must stay in the order of that enum.
        static const char* kinds[] = {"enter", "stay", "exit", "hit"};
        // The cast relies on the listeners in these tests all being Recorders; a null one stays
        // null and prints as "?".
        auto* other = static_cast<Recorder*>(e.otherListener);
        out->push_back(name + "." + kinds[int(e.type)] + ":" + (other ? other->name : "?"));
    }
};

} // namespace

TEST(PhysicsWorld, HandlesAreGenerationCountedAndStaleOnesAreCaught) {
    PhysicsWorld w;
    EXPECT_FALSE(w.isValid(BodyId{}));
    BodyId a = w.createBody(boxDef({0, 0, 0}, Vec3(0.5f)));
    ASSERT_TRUE(w.isValid(a));
    EXPECT_EQ(w.bodyCount(), 1);
    w.destroyBody(a);
    EXPECT_FALSE(w.isValid(a));
    EXPECT_EQ(w.bodyCount(), 0);

    // The slot comes back with a new generation: the old handle stays dead.
    BodyId b = w.createBody(boxDef({5, 0, 0}, Vec3(0.5f)));
    EXPECT_EQ(a.index1, b.index1);
    EXPECT_NE(a, b);
    EXPECT_FALSE(w.isValid(a));
    w.destroyBody(a);  // stale: ignored
    // The slot now belongs to b, so a call through the old handle must not reach it: b has to
    // remain at x = 5.
    w.setPose(a, {9, 9, 9}, Quat(1, 0, 0, 0));
    w.addForce(a, {1, 0, 0});
    EXPECT_TRUE(w.isValid(b));
    EXPECT_EQ(w.position(b), Vec3(5, 0, 0));
    EXPECT_EQ(w.position(a), Vec3(0.0f));  // reads as the default
}

TEST(PhysicsWorld, DynamicBodyFallsAndRestsOnStaticGround) {
    PhysicsWorld w;
    w.createBody(boxDef({0, -0.5f, 0}, {10, 0.5f, 10}));
    BodyId crate = w.createBody(boxDef({0, 3, 0}, Vec3(0.5f), BodyType::Dynamic));
    // Four seconds in all: the 2.5 m drop takes about 0.7 s and the rest is for settling.
    for (int i = 0; i < 200; ++i) w.step(0.02f);
    EXPECT_NEAR(w.position(crate).y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(w.linearVelocity(crate)), 0.0f, 0.05f);
}

TEST(PhysicsWorld, ShapeCentreOffsetsTheBodyFromItsPose) {
    PhysicsWorld w;
    BodyDef d = boxDef({0, 0, 0}, Vec3(0.5f));
    d.shape.center = {0, 2, 0};
    BodyId b = w.createBody(d);
    // position() gives back the pose, not the shape's centre. The ray shows the offset by meeting
    // the top at 2 + 0.5 = 2.5.
    EXPECT_EQ(w.position(b), Vec3(0.0f));
    auto hit = w.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
}

TEST(PhysicsWorld, LayerMatrixDecidesWhichPairsCollide) {
    PhysicsWorld w;
    BodyDef floor = boxDef({0, -0.5f, 0}, {10, 0.5f, 10});
    floor.layer = 3;
    w.createBody(floor);
    BodyDef a = boxDef({-2, 1, 0}, Vec3(0.5f), BodyType::Dynamic);
    a.layer = 0;
    BodyDef b = boxDef({2, 1, 0}, Vec3(0.5f), BodyType::Dynamic);
    b.layer = 5;
    BodyId ia = w.createBody(a), ib = w.createBody(b);
    // Changed after the bodies exist and given as (5, 3) but read back as (3, 5): the matrix is
    // symmetric and applies to bodies already made.
    w.setLayerCollision(5, 3, false);
    EXPECT_FALSE(w.layersCollide(3, 5));
    EXPECT_TRUE(w.layersCollide(0, 3));
    EXPECT_EQ(w.collisionMask(5) & layerBit(3), 0u);
    for (int i = 0; i < 100; ++i) w.step(0.02f);
    EXPECT_NEAR(w.position(ia).y, 0.5f, 0.05f);
    // Two seconds of free fall cover nearly 20 m, so -5 leaves ample room.
    EXPECT_LT(w.position(ib).y, -5.0f);  // fell through
}

// One push per mode and the speed it should give. A force is divided by the mass and spread over
// the step, 100 / 2 * 0.02 = 1; an acceleration skips the mass, 50 * 0.02 = 1; an impulse skips
// the time, 10 / 2 = 5; a velocity change skips both.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float amount;
    float expectedDv;  // mass 2, one step of 0.02 s
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    PhysicsWorld w;
    // Without gravity the added push is the only thing acting on the body.
    w.setGravity({0, 0, 0});
    BodyDef d = boxDef({0, 0, 0}, Vec3(0.5f), BodyType::Dynamic);
    d.mass = 2.0f;
    d.angularDamping = 0.0f;
    BodyId b = w.createBody(d);
    w.addForce(b, {c.amount, 0, 0}, c.mode);
    w.step(0.02f);
    EXPECT_NEAR(w.linearVelocity(b).x, c.expectedDv, 1e-4f) << c.name;
    // Forces last one step only.
    w.step(0.02f);
    EXPECT_NEAR(w.linearVelocity(b).x, c.expectedDv, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, 100, 1.0f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, 50, 1.0f},
                                           ForceCase{"impulse", ForceMode::Impulse, 10, 5.0f},
                                           ForceCase{"velocityChange", ForceMode::VelocityChange, 10, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, TorqueModesIgnoreOrUseInertia) {
    PhysicsWorld w;
    w.setGravity({0, 0, 0});
    BodyDef d = boxDef({0, 0, 0}, Vec3(0.5f), BodyType::Dynamic);
    d.mass = 3.0f;
    d.angularDamping = 0.0f;
    BodyId b = w.createBody(d);
    w.addTorque(b, {0, 2, 0}, ForceMode::VelocityChange);
    w.step(0.02f);
    // A velocity change bypasses the inertia, so 2 goes in directly as 2 rad/s. The impulse below
    // has to add to it.
    EXPECT_NEAR(w.angularVelocity(b).y, 2.0f, 1e-3f);
    // A 1 m cube of 3 kg: I = m/6 = 0.5, so an impulse of 1 adds 2 rad/s.
    w.addTorque(b, {0, 1, 0}, ForceMode::Impulse);
    w.step(0.02f);
    EXPECT_NEAR(w.angularVelocity(b).y, 4.0f, 1e-2f);
}

TEST(PhysicsWorld, TriggerEventsAreBufferedUntilDelivered) {
    std::vector<std::string> log;
    Recorder zone, walker;  // outlive the world that names them
    PhysicsWorld w;
    w.setGravity({0, 0, 0});
    zone.name = "zone";
    walker.name = "walker";
    zone.out = walker.out = &log;
    BodyDef z = boxDef({0, 0, 0}, Vec3(1.0f));
    z.isTrigger = true;
    z.listener = &zone;
    w.createBody(z);
    BodyDef k = boxDef({-3, 0, 0}, Vec3(0.25f), BodyType::Kinematic);
    k.listener = &walker;
    BodyId kb = w.createBody(k);

    std::vector<std::string> seen;
    for (int i = 0; i <= 30; ++i) {
        // Moves x from -3 to 3 in steps of 0.2. Called without its last argument, setPose()
        // teleports, and the overlap is found all the same.
        w.setPose(kb, {-3.0f + 0.2f * float(i), 0, 0}, Quat(1, 0, 0, 0));
        w.step(0.02f);
        EXPECT_TRUE(log.empty()) << "nothing is called from inside the step";
        w.deliverEvents();
        // One line per step; runs of equal steps collapse to one.
        std::string batch;
        for (auto& l : log) batch += (batch.empty() ? "" : " ") + l;
        // A batch equal to the one before is dropped, so the long stay leaves one entry. The
        // expected text also fixes the order within a step: the zone is told first.
        if (!batch.empty() && (seen.empty() || seen.back() != batch)) seen.push_back(batch);
        // Emptied each round, so the check before deliverEvents() sees only what the step itself
        // might have called.
        log.clear();
    }
    const std::vector<std::string> want{"zone.enter:walker walker.enter:zone", "zone.stay:walker walker.stay:zone",
                                        "zone.exit:walker walker.exit:zone"};
    EXPECT_EQ(seen, want);
}

TEST(PhysicsWorld, DestroyingABodyInsideATriggerTellsTheOtherAtOnce) {
    std::vector<std::string> log;
    Recorder zone, walker;
    PhysicsWorld w;
    zone.name = "zone";
    walker.name = "walker";
    zone.out = walker.out = &log;
    BodyDef z = boxDef({0, 0, 0}, Vec3(1.0f));
    z.isTrigger = true;
    z.listener = &zone;
    w.createBody(z);
    BodyDef k = boxDef({0, 0, 0}, Vec3(0.25f), BodyType::Kinematic);
    k.listener = &walker;
    BodyId kb = w.createBody(k);
    // This step finds the overlap, and its enter calls are delivered and thrown away, so the log
    // below holds only what the destruction causes.
    w.step(0.02f);
    w.deliverEvents();
    log.clear();
    w.destroyBody(kb);
    // No step or deliverEvents() comes between, so the exit is sent from within destroyBody(), and
    // only to the zone. The step after it must not repeat the exit or send a stay.
    EXPECT_EQ(log, std::vector<std::string>{"zone.exit:walker"});
    log.clear();
    w.step(0.02f);
    w.deliverEvents();
    EXPECT_TRUE(log.empty());
}

TEST(PhysicsWorld, AMovingKinematicBodyPushesWhatItMeets) {
    PhysicsWorld w;
    w.createBody(boxDef({0, -0.5f, 0}, {20, 0.5f, 20}));
    BodyId crate = w.createBody(boxDef({0, 0.5f, 0}, Vec3(0.5f), BodyType::Dynamic));
    BodyId pusher = w.createBody(boxDef({-3, 0.5f, 0}, Vec3(0.5f), BodyType::Kinematic));
    EXPECT_EQ(w.type(pusher), BodyType::Kinematic);
    for (int i = 0; i < 100; ++i) {
        // The final false makes this a move instead of a teleport, so the body gets a velocity:
        // 0.05 m in 0.02 s is 2.5 m/s.
        w.setPose(pusher, {-3.0f + 0.05f * float(i), 0.5f, 0}, Quat(1, 0, 0, 0), false);
        w.step(0.02f);
    }
    // The pusher ends at x = 1.95: the crate is ahead of it, not inside.
    EXPECT_GT(w.position(crate).x, 2.8f);
    EXPECT_NEAR(w.linearVelocity(pusher).x, 2.5f, 1e-3f) << "derived from its moves";
    // A teleport carries no velocity, however far it jumps.
    w.setPose(pusher, {-10, 0.5f, 0}, Quat(1, 0, 0, 0));
    w.step(0.02f);
    EXPECT_NEAR(glm::length(w.linearVelocity(pusher)), 0.0f, 1e-4f);
}
