// The character capsule against level geometry: standing, walls, steps,
// slopes, falls, crouching.
#include "PhysicsTestScene.h"

#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Physics.h"

using namespace rm;
using namespace rm::test;

namespace {

// Carries one controller, its vertical speed and the flags it has met from one walk() to the next,
// so a test can change the capsule or the direction halfway and go on from the same state.
class Controller : public PhysicsTestScene {
protected:
    CharacterController* cc = nullptr;
    float fall = 0.0f;  // vertical speed, as a player script keeps it
    // Collects the flags of the moves made by walk() and is never cleared, so a brief side contact
    // still shows after later moves were free.
    int flagsSeen = 0;

    // A 2 m capsule whose feet are at the object's position.
    CharacterController* spawn(const Vec3& feet) {
        GameObject* p = object("Player", feet);
        p->setTag("Player");
        cc = p->addComponent<CharacterController>();
        cc->setCenter({0, 1, 0});
        return cc;
    }
    // Moves at `speed` (horizontal) for `frames` frames with gravity.
    void walk(const Vec3& speed, int frames) {
        const float dt = t.dt();
        for (int i = 0; i < frames; ++i) {
            // On the ground a constant -2 m/s keeps pressing the capsule down, 4 cm a move at 0.02
            // s, so that the next move meets the floor again and stays grounded. In the air the
            // speed builds up under gravity instead.
            fall = cc->isGrounded() ? -2.0f : fall - 9.81f * dt;
            // move() takes a displacement, not a speed, so the vertical part is scaled by dt along
            // with the horizontal one.
            flagsSeen |= cc->move(Vec3(speed.x, fall, speed.z) * dt);
            t.step();
        }
    }
    Vec3 feet() const { return cc->transform().position(); }

    // A ramp rising toward +Z from the ground at z = 2, `degrees` steep.
    void ramp(float degrees) {
        const Quat rot = angleAxis(-degrees, kRight);
        const Vec3 lowEdgeTop(0, 0, 2);
        // The slab is 0.5 thick and 12 long, so the top of its low edge lies at (0, 0.25, -6) from
        // the centre. Taking that offset, rotated, away from the wanted edge gives the centre, and
        // the edge stays at z = 2 for any angle.
        const Vec3 centre = lowEdgeTop - rot * Vec3(0, 0.25f, -6);
        BoxCollider* r = box("Ramp", centre, {6, 0.5f, 12});
        r->transform().setRotation(rot);
        t.step();
    }
};

} // namespace

TEST_F(Controller, StandsOnTheGround) {
    ground();
    spawn({0, 0, 0});
    walk({0, 0, 0}, 30);
    EXPECT_TRUE(cc->isGrounded());
    // Equality rather than a bit test: standing still must report the floor and no side contact.
    EXPECT_EQ(cc->collisionFlags(), CharacterController::Below);
    EXPECT_NEAR(feet().y, 0.0f, 0.1f);
    // The margin is one-sided: the capsule may hover slightly but must not sink into the floor.
    EXPECT_GE(feet().y, 0.0f);
    EXPECT_NEAR(glm::length(cc->velocity()), 0.0f, 0.05f);
}

TEST_F(Controller, WalksAndReportsItsVelocity) {
    ground();
    spawn({0, 0, 0});
    walk({0, 0, 4}, 50);  // one second
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().z, 4.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().z, 4.0f, 0.05f);
    EXPECT_NEAR(feet().y, 0.0f, 0.1f);
}

TEST_F(Controller, SlidesAlongAWall) {
    ground();
    box("Wall", {2, 1.5f, 0}, {1, 3, 40});  // face at x = 1.5
    spawn({0, 0, 0});
    walk({3, 0, 3}, 50);
    EXPECT_TRUE(flagsSeen & CharacterController::Sides);
    // The face at 1.5 less the 0.5 radius leaves 1.0 for the capsule's centre. Unblocked, it would
    // reach x = 3 in this second.
    EXPECT_LE(feet().x, 1.0f + 1e-3f) << "never inside the wall";
    EXPECT_GT(feet().x, 0.85f) << "pressed against it";
    EXPECT_NEAR(feet().z, 3.0f, 0.15f) << "the along-wall part is kept";
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, StopsInACorner) {
    ground();
    box("WallX", {2, 1.5f, 0}, {1, 3, 40});
    box("WallZ", {0, 1.5f, 2}, {40, 3, 1});
    spawn({0, 0, 0});
    // Sliding along one wall leads into the other, so both parts of the motion must end. The inner
    // faces are at 1.5, which again gives 1.0 on each axis.
    walk({3, 0, 3}, 50);
    EXPECT_LE(feet().x, 1.0f + 1e-3f);
    EXPECT_LE(feet().z, 1.0f + 1e-3f);
    EXPECT_GT(feet().x, 0.8f);
    EXPECT_GT(feet().z, 0.8f);
}

// An obstacle height and whether the controller's default step offset should carry it over.
struct StepCase {
    const char* name;
    float stepHeight;
    bool climbs;
};

class Steps : public Controller, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, ClimbsOnlyStepsWithinTheStepOffset) {
    const StepCase& c = GetParam();
    ground();
    box("Step", {0, c.stepHeight * 0.5f, 5}, {6, c.stepHeight, 6});  // front face at z = 2
    spawn({0, 0, 0});
    // The case heights lie on both sides of 0.3, so a changed default has to stop the test here
    // before it makes the cases meaningless.
    ASSERT_FLOAT_EQ(cc->stepOffset(), 0.3f);
    // At 3 m/s, 60 frames cover 3.6 m: a climber ends on top of the box, well short of its far
    // edge at z = 8, while a blocked one stops near 2 - 0.5 = 1.5.
    walk({0, 0, 3}, 60);
    if (c.climbs) {
        EXPECT_GT(feet().z, 3.0f) << c.name;
        EXPECT_NEAR(feet().y, c.stepHeight, 0.1f) << c.name;
        EXPECT_TRUE(cc->isGrounded()) << c.name;
    } else {
        EXPECT_LT(feet().z, 1.6f) << c.name;
        EXPECT_NEAR(feet().y, 0.0f, 0.1f) << c.name;
        EXPECT_TRUE(flagsSeen & CharacterController::Sides) << c.name;
    }
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Physics, Steps,
                         ::testing::Values(StepCase{"kerb", 0.1f, true}, StepCase{"stair", 0.25f, true},
                                           StepCase{"ledge", 0.6f, false}, StepCase{"wall", 1.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class Slopes : public Controller, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, ClimbsOnlySlopesWithinTheLimit) {
    const SlopeCase& c = GetParam();
    ground();
    ramp(c.degrees);
    spawn({0, 0, 0});
    // Six metres of walking leave up to 4 m beyond the ramp's foot. Even at 20 degrees that is a
    // rise of about 4 * tan(20) = 1.46 m, enough for the 1 m asked for below.
    walk({0, 0, 3}, 100);  // two seconds
    if (c.climbs) {
        EXPECT_GT(feet().y, 1.0f) << c.name;
        EXPECT_TRUE(cc->isGrounded()) << c.name;
    } else {
        EXPECT_LT(feet().y, 0.35f) << c.name;
        EXPECT_LT(feet().z, 2.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, Slopes,
                         ::testing::Values(SlopeCase{"gentle", 20.0f, true}, SlopeCase{"steady", 35.0f, true},
                                           SlopeCase{"steep", 55.0f, false}, SlopeCase{"cliff", 70.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller, ARaisedSlopeLimitLetsItClimb) {
    ground();
    ramp(55.0f);
    spawn({0, 0, 0});
    // Set on a controller that already exists, so the next moves must pick it up. The Slopes cases
    // expect this same 55 degree ramp to be refused under the default limit.
    cc->setSlopeLimit(60.0f);
    walk({0, 0, 3}, 100);
    EXPECT_GT(feet().y, 1.0f);
}

TEST_F(Controller, LandsAfterAFall) {
    ground();
    spawn({0, 5, 0});
    // This first frame shows that it starts in the air, and it belongs to the fall time too, hence
    // the + 1 below.
    walk({0, 0, 0}, 1);
    EXPECT_FALSE(cc->isGrounded());
    int frames = 0;
    while (!cc->isGrounded() && frames < 200) {
        walk({0, 0, 0}, 1);
        ++frames;
    }
    ASSERT_TRUE(cc->isGrounded());
    // About sqrt(2 * 5 / g) = 1.01 s of fall.
    EXPECT_NEAR(float(frames + 1) * t.dt(), 1.01f, 0.1f);
    EXPECT_NEAR(feet().y, 0.0f, 0.1f);
    EXPECT_GE(feet().y, 0.0f);
    EXPECT_LT(cc->velocity().y, -5.0f) << "the last move was still falling";
}

TEST_F(Controller, JumpingIntoACeilingReportsAbove) {
    ground();
    box("Ceiling", {0, 3.0f, 0}, {10, 1, 10});  // underside at 2.5
    spawn({0, 0, 0});
    // A single direct move keeps gravity and later moves out of the flags. The head starts at 2,
    // so the ceiling leaves 0.5 m of the 1 m asked for.
    const int flags = cc->move({0, 1.0f, 0});
    EXPECT_TRUE(flags & CharacterController::Above);
    EXPECT_FALSE(flags & CharacterController::Below);
    EXPECT_LE(feet().y, 0.5f + 1e-3f);
    EXPECT_GT(feet().y, 0.3f);
}

TEST_F(Controller, CrouchingShrinksTheCapsuleAtRunTime) {
    ground();
    box("Beam", {0, 2.0f, 4}, {10, 1, 1});  // underside at 1.5
    spawn({0, 0, 0});
    walk({0, 0, 3}, 60);
    // The beam's near face is at z = 3.5; less the radius, the standing capsule stops at 3.0,
    // where a free walk would reach 3.6.
    EXPECT_LT(feet().z, 3.0f) << "standing, the beam blocks";
    EXPECT_TRUE(flagsSeen & CharacterController::Sides);

    // Height and centre change together: with the old centre at 1, a 1 m capsule would have its
    // lowest point 0.5 above the object's position. Twice the radius is also 1, so the crouched
    // capsule is a sphere.
    cc->setHeight(1.0f);
    cc->setCenter({0, 0.5f, 0});
    walk({0, 0, 3}, 60);
    EXPECT_GT(feet().z, 5.0f) << "crouched, it passes under";
    EXPECT_TRUE(cc->isGrounded());

    // Rays see the new capsule: over the top at 1.2, not 2.2.
    auto hit = Physics::raycast(t.engine(), feet() + Vec3(0, 5, 0), {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc);
    EXPECT_NEAR(hit->point.y, feet().y + 1.0f, 0.02f);

    FlatDescriber d;
    cc->describe(d);
    // The match needs the three fields next to each other and in this order, because FlatDescriber
    // writes them as they are described.
    EXPECT_NE(d.text.find("grounded=true height=1 radius=0.5"), std::string::npos) << d.text;
}

TEST_F(Controller, StandingUpInsideAnObstacleIsPushedOut) {
    ground();
    spawn({0, 0, 0});
    walk({0, 0, 0}, 5);
    box("Crate", {0.7f, 0.5f, 0}, Vec3(1.0f));  // face at x = 0.2: 0.3 inside the capsule
    t.step();
    // With no horizontal speed, a sideways shift can only come from move() resolving the overlap:
    // 0.2 - 0.5 puts the centre at about x = -0.3.
    walk({0, 0, 0}, 2);
    EXPECT_LT(feet().x, -0.29f);
    EXPECT_GT(feet().x, -0.4f);
    EXPECT_NEAR(feet().y, 0.0f, 0.1f);
}

TEST_F(Controller, WalksOnATriangleMesh) {
    GameObject* o = object("Terrain", {0, 0, 0});
    // Two triangles form a flat 40 m square at y = 0, wound counter-clockwise seen from above so
    // that their normals point up. The walk below has x equal to z and so follows the edge they
    // share.
    o->addComponent<MeshCollider>()->setMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                                             {0, 2, 1, 0, 3, 2});
    spawn({0, 1, 0});
    walk({2, 0, 2}, 100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.1f);
    EXPECT_NEAR(feet().x, 4.0f, 0.2f);
}

TEST_F(Controller, DynamicBodiesRestOnTheController) {
    ground();
    spawn({0, 0, 0});
    walk({0, 0, 0}, 2);
    GameObject* hat = &box("Hat", {0, 3, 0}, Vec3(0.3f))->gameObject();
    hat->addComponent<Rigidbody>();
    walk({0, 0, 0}, 100);
    // The capsule's top at y = 2 plus half of the 0.3 m cube gives 2.15. It is dropped exactly
    // over the middle, so it can balance on the round top.
    EXPECT_NEAR(hat->transform().position().y, 2.15f, 0.05f);
}

TEST_F(Controller, ClimbsAStaircaseAndWalksBackDown) {
    ground();
    // Six steps of 0.2 m rise and 0.4 m tread, from z = 2, then a landing.
    for (int i = 0; i < 6; ++i) {
        const float top = 0.2f * float(i + 1);
        // Each box stands on the floor and starts 0.4 m behind the one before: its centre is 5 m
        // past its front face, which is half its depth. The last begins at z = 4 and serves as the
        // landing at 1.2 m.
        box("Step" + std::to_string(i), {0, top * 0.5f, 2.0f + 0.4f * float(i) + 5.0f}, {4, top, 10});
    }
    spawn({0, 0, 0});
    walk({0, 0, 3}, 100);
    EXPECT_NEAR(feet().y, 1.2f, 0.1f);
    EXPECT_GT(feet().z, 4.5f);
    EXPECT_TRUE(cc->isGrounded());
    walk({0, 0, -3}, 100);
    EXPECT_NEAR(feet().y, 0.0f, 0.1f);
    EXPECT_LT(feet().z, 1.0f);
}

TEST_F(Controller, RaysFromTheFeetUpFindTheCeilingNotTheCapsule) {
    ground();
    spawn({0, 0, 0});
    walk({0, 0, 0}, 3);
    const Vec3 from = feet();
    // The ray starts at the capsule's own lowest point and runs through its whole 2 m, so a hit
    // here would be the controller itself. Its 2.2 m length also reaches the beam placed next.
    EXPECT_FALSE(Physics::raycast(t.engine(), from, {0, 1, 0}, 2.2f)) << "open sky";
    box("Beam", {0, 2.15f, 0}, {4, 0.1f, 4});  // underside at 2.1, just over the head
    auto hit = Physics::raycast(t.engine(), from, {0, 1, 0}, 2.2f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Beam");
}
