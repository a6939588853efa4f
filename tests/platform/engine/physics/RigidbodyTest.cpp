// Rigid bodies through the component: explosions, relative forces, the
// kinematic switch, and transforms flowing both ways.
#include "PhysicsTestScene.h"

#include "platform/engine/physics/Physics.h"

using namespace rm;
using namespace rm::test;

namespace {

// Fixture for bodies whose motion has to be predicted by hand, which is why it starts without
// gravity.
class Rigidbodies : public PhysicsTestScene {
protected:
    // The base fixture builds `world` before this body runs. With gravity off, a velocity after a
    // step comes from what the test applied; tests that need gravity turn it back on.
    Rigidbodies() { world.setGravity({0, 0, 0}); }
    // Makes a dynamic cube with edges of 0.5, so its surface is 0.25 from its position. The
    // collider is added first and the body joins the same object.
    Rigidbody* crate(const std::string& name, const Vec3& pos) {
        GameObject* o = &box(name, pos, Vec3(0.5f))->gameObject();
        return o->addComponent<Rigidbody>();
    }
};

} // namespace

TEST_F(Rigidbodies, ExplosionPushesAwayMoreAtTheCentreAndNothingOutside) {
    const Vec3 centre(0, 0, 0);
    // Surfaces at 0.75, 2.75 and 4.75 from the centre (radius 5), then 6.75.
    Rigidbody* near = crate("Near", {1, 0, 0});
    Rigidbody* mid = crate("Mid", {0, 0, -3});
    Rigidbody* rim = crate("Rim", {-5, 0, 0});
    Rigidbody* out = crate("Out", {0, 0, 7});
    // The force is applied before the step, and the velocities are read after it.
    for (Rigidbody* rb : {near, mid, rim, out}) rb->addExplosionForce(200.0f, centre, 5.0f);
    t.step();

    const float vNear = glm::length(near->velocity());
    const float vMid = glm::length(mid->velocity());
    const float vRim = glm::length(rim->velocity());
    EXPECT_GT(vNear, vMid);
    EXPECT_GT(vMid, vRim);
    EXPECT_GT(vRim, 0.0f);
    // Exact equality is meant: outside the radius no force may be added, not even a tiny one.
    EXPECT_EQ(out->velocity(), Vec3(0.0f));
    // Linear falloff: full force (200 N over one 0.02 s step, 1 kg) times
    // 1 - distance / radius.
    EXPECT_NEAR(vNear, 4.0f * (1.0f - 0.75f / 5.0f), 0.05f);
    // 4 * (1 - 0.95) = 0.2 at the rim, against 4 * (1 - 0.15) = 3.4 for the near crate. Distance
    // is measured to the surface; measured to the centre, the rim crate at 5 would get nothing.
    EXPECT_NEAR(vRim, 4.0f * (1.0f - 4.75f / 5.0f), 0.05f);
    // Away from the centre.
    EXPECT_GT(near->velocity().x, 0.0f);
    EXPECT_LT(mid->velocity().z, 0.0f);
    EXPECT_LT(rim->velocity().x, 0.0f);
    t.stepFrames(10);
    // At about 3.4 units per second, eleven steps of 0.02 s carry the crate from x = 1 to roughly
    // 1.75.
    EXPECT_GT(near->transform().position().x, 1.5f);
}

// Two crates mirrored about the blast get the same force, one with the modifier and one without,
// so the difference in y comes from the modifier. The sideways push must survive it.
TEST_F(Rigidbodies, UpwardsModifierLiftsWhatItPushes) {
    Rigidbody* flat = crate("Flat", {2, 0, 0});
    Rigidbody* lifted = crate("Lifted", {-2, 0, 0});
    flat->addExplosionForce(200.0f, {0, 0, 0}, 5.0f);
    lifted->addExplosionForce(200.0f, {0, 0, 0}, 5.0f, 3.0f);
    t.step();
    EXPECT_NEAR(flat->velocity().y, 0.0f, 1e-4f);
    EXPECT_GT(lifted->velocity().y, 1.0f);
    EXPECT_LT(lifted->velocity().x, 0.0f);
}

TEST_F(Rigidbodies, ExplosionOverOverlapSphereReachesBodiesWhoseSideIsInRange) {
    // What a blast does: every collider touching the sphere, pushed if it moves.
    Rigidbody* big = nullptr;
    {
        // The centre at z = 6 is outside the blast radius of 5, so a test by centre would miss the
        // wagon in the query and in the falloff.
        GameObject* o = &box("Wagon", {0, 0, 6}, {4, 2, 4})->gameObject();  // side at z = 4
        big = o->addComponent<Rigidbody>();
    }
    box("Rock", {0, 0, -3}, Vec3(1.0f));  // static: found, not pushed
    int pushed = 0;
    for (Component* c : Physics::overlapSphere(t.engine(), {0, 0, 0}, 5.0f))
        if (auto* rb = c->gameObject().getComponent<Rigidbody>()) {
            rb->addExplosionForce(200.0f, {0, 0, 0}, 5.0f, 3.0f);
            ++pushed;
        }
    t.step();
    // The count also shows that the wagon was not returned twice, which would push it twice.
    EXPECT_EQ(pushed, 1);
    EXPECT_GT(big->velocity().z, 0.0f);
}

TEST_F(Rigidbodies, RelativeForceAndTorqueUseTheObjectsAxes) {
    Rigidbody* rb = crate("Turned", {0, 0, 0});
    rb->transform().setRotation(angleAxis(90.0f, kUp));  // local +Z is world +X
    // Lets the physics body take over the new rotation before the relative forces are turned into
    // world axes.
    t.step();
    // This mode sets the change of velocity directly, whatever the mass, so 5 along local +Z
    // should read as 5 along world +X.
    rb->addRelativeForce({0, 0, 5}, ForceMode::VelocityChange);
    rb->addRelativeTorque({0, 0, 2}, ForceMode::VelocityChange);
    t.step();
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
    // Local +Z is the spin axis too, so the turn shows up about world x.
    EXPECT_NEAR(rb->angularVelocity().x, 2.0f, 1e-2f);
}

TEST_F(Rigidbodies, ForceAtAnOffsetPointAlsoSpins) {
    Rigidbody* rb = crate("Door", {0, 0, 0});
    // The torque is offset cross force: (1, 0, 0) x (0, 0, 10) = (0, -10, 0), hence the negative
    // spin about y below.
    rb->addForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
    t.step();
    EXPECT_GT(rb->velocity().z, 0.0f);
    EXPECT_LT(rb->angularVelocity().y, 0.0f);  // +z pushed at +x turns about -y
}

TEST_F(Rigidbodies, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    // With gravity on, staying at y = 2 shows that the body ignores both gravity and the impulse.
    world.setGravity({0, -9.81f, 0});
    Rigidbody* rb = crate("Lift", {0, 2, 0});
    rb->setIsKinematic(true);
    rb->addForce({0, 1000, 0}, ForceMode::Impulse);
    t.stepFrames(10);
    // Compared exactly, since a kinematic body must not have its transform changed by the
    // simulation at all.
    EXPECT_EQ(rb->transform().position(), Vec3(0, 2, 0));
    rb->transform().setPosition({0, 4, 0});
    t.step();
    // Reading the transform back would prove little, so a ray checks where the body itself is: the
    // top of the crate at 4 + 0.25.
    auto hit = Physics::raycast(t.engine(), {0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 4.25f, 1e-3f);
    // Back to dynamic: gravity takes it.
    rb->setIsKinematic(false);
    t.stepFrames(10);
    // The bound is tight: ten steps of 0.02 s in free fall from y = 4 drop the crate by only about
    // 0.2.
    EXPECT_LT(rb->transform().position().y, 3.8f);
}

TEST_F(Rigidbodies, TeleportingADynamicBodyMovesIt) {
    Rigidbody* rb = crate("Ball", {0, 0, 0});
    rb->setVelocity({1, 0, 0});
    t.step();
    rb->transform().setPosition({0, 0, 20});
    t.step();
    EXPECT_NEAR(rb->transform().position().z, 20.0f, 1e-3f);
    // The teleport puts x back to 0 and keeps the velocity, so one step gives 0.02. A value of
    // 0.04 would mean the old position leaked through, and 0 that the velocity was lost.
    EXPECT_NEAR(rb->transform().position().x, 0.02f, 1e-3f);
}

TEST_F(Rigidbodies, VelocitySetBeforeTheColliderExistsIsKept) {
    GameObject* o = object("Late", {0, 0, 0});
    auto* rb = o->addComponent<Rigidbody>();
    // The object has no shape yet, so the velocity must be kept until the collider arrives. Ten
    // steps of 0.02 s at 3 then give 0.6.
    rb->setVelocity({0, 0, 3});
    o->addComponent<SphereCollider>();
    t.stepFrames(10);
    EXPECT_NEAR(o->transform().position().z, 0.6f, 1e-3f);
}

TEST_F(Rigidbodies, DescribeReportsTheFields) {
    Rigidbody* rb = crate("Crate", {0, 0, 0});
    rb->setMass(2.5f);
    rb->setVelocity({1, 0, 0});
    FlatDescriber d;
    rb->describe(d);
    // The whole text is compared, so renaming, reordering or adding a field breaks this test.
    EXPECT_EQ(d.text, "mass=2.5 isKinematic=false useGravity=true velocity.x=1 velocity.y=0 velocity.z=0");
    FlatDescriber c;
    rb->gameObject().getComponent<BoxCollider>()->describe(c);
    EXPECT_EQ(c.text,
              "collider=box size.x=0.5 size.y=0.5 size.z=0.5 center.x=0 center.y=0 center.z=0 isTrigger=false layer=0");
}

namespace {

// Drops a seeded pile of crates and balls and returns every final pose.
std::vector<float> pileAfter(uint64_t seed, int frames) {
    // Engine and world are local to the call, so two runs share no simulation state. The world is
    // declared second and is therefore destroyed first.
    TestEngine t(seed);
    PhysicsWorld world;
    world.attach(t.engine());
    t.loadScene("pile", [](SceneBuild&) {});
    GameObject* g = t->createObject("Ground");
    // With a height of 1, the top of the ground lies at y = 0.
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->setSize({20, 1, 20});
    std::vector<GameObject*> bodies;
    Random& rnd = t->random();
    for (int i = 0; i < 30; ++i) {
        GameObject* o = t->createObject("b" + std::to_string(i));
        // Start heights run from 1.0 to 24.2 in steps of 0.8. Values in braces are evaluated left
        // to right, so the random draws for x and z come in a fixed order; in a plain function
        // call that order could differ between compilers.
        o->transform().setPosition({rnd.range(-1.5f, 1.5f), 1.0f + 0.8f * float(i), rnd.range(-1.5f, 1.5f)});
        o->transform().setEulerAngles({rnd.range(0.0f, 90.0f), rnd.range(0.0f, 90.0f), 0});
        // Every third object, starting with the first, is a ball: 10 balls and 20 crates. Adding
        // or moving a random draw changes everything drawn after it.
        if (i % 3) o->addComponent<BoxCollider>()->setSize(Vec3(rnd.range(0.4f, 1.0f)));
        else o->addComponent<SphereCollider>()->setRadius(rnd.range(0.2f, 0.5f));
        o->addComponent<Rigidbody>();
        bodies.push_back(o);
    }
    t.stepFrames(frames);
    std::vector<float> out;
    for (GameObject* o : bodies) {
        const Vec3 p = o->transform().position();
        const Quat q = o->transform().rotation();
        // Seven values per body, 210 in total, so a mismatch at index i belongs to body i / 7.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

} // namespace

TEST(PhysicsDeterminism, ASeededPileSettlesTheSameToTheBit) {
    const auto a = pileAfter(99, 150);
    const auto b = pileAfter(99, 150);
    ASSERT_EQ(a.size(), b.size());
    // Exact comparison on purpose: a tolerance would hide a small divergence that grows over a
    // longer run.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "value " << i;
    // Guards against a pile that ignores its seed, for which the comparison above would pass
    // without proving anything.
    EXPECT_NE(pileAfter(100, 150), a) << "the seed matters";
}
