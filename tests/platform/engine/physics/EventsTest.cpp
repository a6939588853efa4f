// Trigger and collision calls on the components of both objects, delivered
// after the step.
#include "PhysicsTestScene.h"

#include "platform/engine/physics/CharacterController.h"

using namespace rm;
using namespace rm::test;

// For tests that lay out their own objects, where TriggerWalk starts from a ready zone and walker.
class Events : public PhysicsTestScene {};

// A static 2 m trigger cube at the origin and a 0.5 m walker that starts clear of it on the left,
// both writing down the calls they get. They touch once the walker's centre passes x = -1 - 0.25 =
// -1.25.
class TriggerWalk : public PhysicsTestScene {
protected:
    // The ContactLog components write here by reference after SetUp() has returned, so the vectors
    // belong to the fixture.
    std::vector<std::string> zoneLog, walkerLog;
    GameObject* zone = nullptr;
    GameObject* walker = nullptr;

    void SetUp() override {
        BoxCollider* z = box("Zone", {0, 0, 0}, Vec3(2.0f));
        z->setTrigger(true);
        zone = &z->gameObject();
        zone->addComponent<ContactLog>(zoneLog);
        walker = &box("Walker", {-3, 0, 0}, Vec3(0.5f))->gameObject();
        // Kinematic, so gravity leaves it alone and its path is exactly what walk() gives it.
        walker->addComponent<Rigidbody>()->setIsKinematic(true);
        walker->addComponent<ContactLog>(walkerLog);
    }
    // Walks right 0.1 m a step.
    void walk(int steps) {
        for (int i = 0; i < steps; ++i) {
            walker->transform().translate({0.1f, 0, 0}, Space::World);
            t.step();
        }
    }
};

TEST_F(TriggerWalk, EnterStayExitInOrderOnBothObjects) {
    // Sixty steps take x from -3 to 3, in at one side and out at the other.
    walk(60);
    // The star stands for two or more equal lines in a row, so a single stay would not match.
    EXPECT_EQ(runs(zoneLog), "enter:Walker stay:Walker* exit:Walker");
    EXPECT_EQ(runs(walkerLog), "enter:Zone stay:Zone* exit:Zone");
    // Inside from x = -1.25 to 1.25: about 25 steps of stay.
    EXPECT_GT(zoneLog.size(), 20u);
}

TEST_F(TriggerWalk, ContactNamesBothColliders) {
    // Keeps the whole Contact of the enter call; ContactLog stores one for collisions only.
    struct Grab : Component {
        Contact c;
        void onTriggerEnter(const Contact& x) override { c = x; }
    };
    Grab* g = zone->addComponent<Grab>();
    walk(25);
    EXPECT_EQ(g->c.other, walker);
    // A contact is told from the receiver's side: collider is its own, while other and
    // otherCollider belong to the partner.
    EXPECT_EQ(g->c.collider, zone->getComponent<BoxCollider>());
    EXPECT_EQ(g->c.otherCollider, walker->getComponent<BoxCollider>());
}

TEST_F(TriggerWalk, DisablingOrDestroyingInsideDeliversTheExit) {
    // Thirty steps stop the walker at x = 0, in the middle of the zone.
    walk(30);
    ASSERT_EQ(runs(zoneLog), "enter:Walker stay:Walker*");
    zoneLog.clear();
    walker->setActive(false);
    // No step lies between, so setActive(false) must deliver the exit itself.
    EXPECT_EQ(runs(zoneLog), "exit:Walker");
    t.stepFrames(3);
    EXPECT_EQ(runs(zoneLog), "exit:Walker") << "an inactive object takes no part";

    walker->setActive(true);
    t.step();
    EXPECT_EQ(runs(zoneLog), "exit:Walker enter:Walker");
    zoneLog.clear();
    t->destroy(walker);
    t.step();
    // Destruction waits for the step: the walker still counts as inside once more, then leaves.
    // The steps after that must stay silent.
    EXPECT_EQ(runs(zoneLog), "stay:Walker exit:Walker");
    zoneLog.clear();
    t.stepFrames(3);
    EXPECT_TRUE(zoneLog.empty());
}

TEST_F(TriggerWalk, DisabledColliderLeavesAndComesBack) {
    walk(30);
    zoneLog.clear();
    walker->getComponent<BoxCollider>()->setEnabled(false);
    // A step runs before the exit is looked for here, unlike after setActive(false) above.
    t.step();
    EXPECT_EQ(runs(zoneLog), "exit:Walker");
    walker->getComponent<BoxCollider>()->setEnabled(true);
    t.step();
    EXPECT_EQ(runs(zoneLog), "exit:Walker enter:Walker");
}

TEST_F(TriggerWalk, LayersThatDoNotCollideNeverTrigger) {
    walker->setLayer(9);
    // The zone stays on layer 0, the default of box(), so switching off this one pair keeps the
    // two apart.
    world.setLayerCollision(0, 9, false);
    walk(60);
    EXPECT_TRUE(zoneLog.empty());
    EXPECT_TRUE(walkerLog.empty());
}

TEST_F(TriggerWalk, ACharacterControllerSetsTriggersOff) {
    // An origin at y = -1 with the centre 1 m above it puts the capsule level with the zone.
    // Eighty moves of 0.1 m then take it from z = -4 to 4, which also shows that a trigger does
    // not block move().
    GameObject* player = object("Player", {0, -1.0f, -4});
    auto* cc = player->addComponent<CharacterController>();
    cc->setCenter({0, 1, 0});
    std::vector<std::string> playerLog;
    player->addComponent<ContactLog>(playerLog);
    for (int i = 0; i < 80; ++i) {
        cc->move({0, 0, 0.1f});
        t.step();
    }
    std::vector<std::string> zoneSeen;
    for (auto& l : zoneLog)
        if (l.find("Player") != std::string::npos) zoneSeen.push_back(l);
    EXPECT_EQ(runs(zoneSeen), "enter:Player stay:Player* exit:Player");
    EXPECT_EQ(runs(playerLog), "enter:Zone stay:Zone* exit:Zone");
}

TEST_F(Events, CollisionEnterCarriesTheRelativeVelocity) {
    std::vector<std::string> groundLog, ballLog;
    BoxCollider* g = ground();
    g->gameObject().addComponent<ContactLog>(groundLog);
    GameObject* ball = &sphere("Ball", {0, 5.5f, 0}, 0.5f)->gameObject();
    ball->addComponent<Rigidbody>();
    auto* bl = ball->addComponent<ContactLog>(ballLog);
    auto* gl = g->gameObject().getComponent<ContactLog>();
    // The fall takes about 1 s; the second one lets the ball settle. A single hit in each log
    // shows that a resting contact is not reported again.
    t.stepSeconds(2.0f);

    EXPECT_EQ(runs(ballLog), "hit:Ground");
    EXPECT_EQ(runs(groundLog), "hit:Ball");
    // Dropped 5 m: about sqrt(2 g h) = 9.9 m/s at impact.
    const float impact = std::sqrt(2.0f * 9.81f * 5.0f);
    // Relative velocity is the other's minus one's own: for the ball 0 - (-9.9) = 9.9, and for the
    // ground the reverse.
    EXPECT_NEAR(bl->last.relativeVelocity.y, impact, 0.6f);  // the ground rises toward the ball
    EXPECT_NEAR(gl->last.relativeVelocity.y, -impact, 0.6f);
    EXPECT_NEAR(bl->last.normal.y, 1.0f, 1e-3f);             // out of the ground, toward the ball
    EXPECT_NEAR(gl->last.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(bl->last.point.y, 0.0f, 0.05f);
    EXPECT_EQ(bl->last.otherCollider, g);
    // And it has come to rest on the ground, its transform written back.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

TEST_F(Events, ContactsStopWhenEitherObjectIsGone) {
    std::vector<std::string> log;
    ground();
    GameObject* a = &box("A", {0, 0.5f, 0}, Vec3(1.0f))->gameObject();
    a->addComponent<Rigidbody>();
    a->addComponent<ContactLog>(log);
    // The box starts with its underside at y = 0, so the hit comes without a fall.
    t.stepFrames(5);
    EXPECT_EQ(runs(log), "hit:Ground");
    t->destroy(a);
    t.stepFrames(3);  // no call reaches a freed object
    EXPECT_EQ(runs(log), "hit:Ground");
}

TEST_F(Events, ATriggerBelowAFallingBodyRidesAlongAndSeesStaticGeometry) {
    std::vector<std::string> sensorLog;
    ground();
    box("Rock", {0, 0.25f, 0}, Vec3(0.5f));  // static, on the ground
    GameObject* crate = &box("Crate", {0, 4, 0}, Vec3(1.0f))->gameObject();
    crate->addComponent<Rigidbody>();
    GameObject* sensor = object("Sensor", {0, 0, 0});
    sensor->setParent(crate, false);
    // Set after parenting, so it counts from the crate's centre: -0.5 is the crate's underside,
    // and the 0.3 m sphere sticks out below it.
    sensor->transform().setLocalPosition({0, -0.5f, 0});
    auto* s = sensor->addComponent<SphereCollider>();
    s->setRadius(0.3f);
    s->setTrigger(true);
    sensor->addComponent<ContactLog>(sensorLog);
    t.stepSeconds(3.0f);
    // The crate landed on the rock; the sensor under it went through the rock.
    EXPECT_GT(crate->transform().position().y, 0.9f);
    // At rest the sensor's centre is near y = 0.5 and it reaches down to about 0.2, into the rock
    // but short of the floor. Nor may a line name the crate, although the sensor overlaps its own
    // parent.
    EXPECT_EQ(runs(sensorLog), "enter:Rock stay:Rock*");
    EXPECT_NEAR(sensor->transform().position().y, crate->transform().position().y - 0.5f, 1e-3f);
}
