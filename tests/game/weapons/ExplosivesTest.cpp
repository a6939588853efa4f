/*
 * Sets off dynamite, bare explosionForce objects and the thrower in the kit's scene, and checks
 * who is hurt, pushed or removed. Objects are made inside the build() callback, then time is
 * stepped past the 0.2 s between a blast's start and its effect. Harm travels as "Damage"
 * messages, which is also how one stick sets off another. The kit player can be caught like
 * anything else, so tests that don't want that move it away first.
 */
#include "game/weapons/KitFixture.h"

namespace {

// Counts the damage that reaches it.
class DamageTaker : public rm::Component {
public:
    // The sum and the number of messages are kept apart, so one hit of 150 can be told from
    // several smaller ones.
    float taken = 0.0f;
    int hits = 0;
    void awake() override {
        onMessage("Damage", [this](const rm::MessageArg& a) {
            taken += a.asFloat();
            ++hits;
        });
    }
};

// The blasts counter is shared by all templates that blast() hands out. The test framework builds
// a new fixture for each test, so it starts at 0.
class ExplosivesTest : public KitTest {
public:
    int blasts = 0;

    // An explosion template: explosionForce at the pose given.
    rm::KitPrefab blast() {
        // The template holds on to this fixture through its capture. It counts as soon as it is
        // called, before the force has acted, so blasts tells how many explosions began and not
        // whether they hurt anything.
        return [this](rm::Engine& e, const rm::Vec3& p, const rm::Quat& q) {
            ++blasts;
            rm::GameObject* o = e.createObject("Explosion");
            o->transform().setPosition(p);
            o->transform().setRotation(q);
            o->addComponent<explosionForce>();
            return o;
        };
    }
    // Makes a stick with a collider, a fuse in seconds and a counting explosion. A fuse of 100 is
    // far longer than the tests using it run, so there only damage or explode() can set the stick
    // off.
    dynamite* stick(rm::Scene& s, const std::string& name, rm::Vec3 at, float fuse) {
        rm::GameObject* o = s.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<rm::BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
        auto* d = o->addComponent<dynamite>();
        d->waitTime = fuse;
        d->explosion = blast();
        return d;
    }
    // Keeps the kit player out of every blast.
    void awayFromBlasts() { playerObject->transform().setPosition({0.0f, 0.0f, -60.0f}); }
};

TEST_F(ExplosivesTest, DynamiteGoesOffWhenItsHitPointsAreSpentOrWhenTheFuseEnds) {
    // A Ref turns false once its object is destroyed, which lets the test ask about a stick that
    // is gone; a plain pointer would dangle.
    rm::Ref<dynamite> shotTwice, shotOnce;
    build({}, [&](rm::SceneBuild& b) {
        shotTwice = stick(b.scene(), "A", {0, 0.2f, 20}, 2.0f);
        shotOnce = stick(b.scene(), "B", {40, 0.2f, 20}, 2.0f);
    });
    awayFromBlasts();
    // One hit of 30 is survived and the second, 60 in all, is not. The other stick takes a single
    // hit and stands 40 units off, so only its 2 s fuse can end it: it is still there after 1.7 s
    // and gone 0.3 s later.
    shotTwice->gameObject().sendMessage("Damage", 30.0f);
    shotOnce->gameObject().sendMessage("Damage", 30.0f);
    t.step();
    EXPECT_FALSE(shotTwice->exploded());
    shotTwice->gameObject().sendMessage("Damage", 30.0f);
    t.step();
    EXPECT_FALSE(shotTwice);  // gone, its blast in its place
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(shotOnce);
    t.stepSeconds(1.7f);
    EXPECT_TRUE(shotOnce);
    t.stepSeconds(0.3f);
    EXPECT_FALSE(shotOnce);
    EXPECT_EQ(blasts, 2);
}

// Between the two checks on the second stick lies the blast's 0.2 s delay: it is whole after 0.1 s
// and gone after 0.3 s.
TEST_F(ExplosivesTest, TwoSticksThreeApartChain) {
    rm::Ref<dynamite> first, second;
    build({}, [&](rm::SceneBuild& b) {
        first = stick(b.scene(), "First", {0, 0.2f, 20}, 100.0f);
        second = stick(b.scene(), "Second", {3, 0.2f, 20}, 100.0f);
    });
    awayFromBlasts();
    first->explode();
    t.step();
    EXPECT_EQ(blasts, 1);
    t.stepSeconds(0.1f);
    EXPECT_TRUE(second);
    t.stepSeconds(0.2f);
    EXPECT_FALSE(second);
    EXPECT_EQ(blasts, 2);
}

TEST_F(ExplosivesTest, TheBlastPushesAndDamagesOnlyInsideItsRadius) {
    rm::Rigidbody *nearBox = nullptr, *farBox = nullptr;
    DamageTaker *nearTaker = nullptr, *farTaker = nullptr;
    rm::GameObject* centre = nullptr;
    build({}, [&](rm::SceneBuild& b) {
        auto box = [&](const char* name, rm::Vec3 at) {
            rm::GameObject* o = b.scene().createObject(name);
            o->transform().setPosition(at);
            o->addComponent<rm::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
            return o;
        };
        // The pushed boxes stand 3 and 9 units from the centre and the damage takers 4 and 7, so
        // the radius has to fall between the near and far ones.
        nearBox = box("NearBox", {3, 0.25f, 20})->addComponent<rm::Rigidbody>();
        farBox = box("FarBox", {9, 0.25f, 20})->addComponent<rm::Rigidbody>();
        // Receivers on the parent, reached up the hierarchy from the collider.
        rm::GameObject* nearParent = b.scene().createObject("NearFigure");
        nearTaker = nearParent->addComponent<DamageTaker>();
        box("NearPart", {-4, 0.25f, 20})->setParent(nearParent, true);
        farTaker = box("FarFigure", {-7, 0.25f, 20})->addComponent<DamageTaker>();
        centre = b.scene().createObject("Blast");
        centre->transform().setPosition({0, 0.25f, 20});
        // Kept inactive until the boxes have settled, so that the speeds read later come from the
        // blast and not from their fall.
        centre->setActive(false);
    });
    awayFromBlasts();
    t.stepSeconds(0.5f);  // the boxes settle
    auto* blastForce = centre->addComponent<explosionForce>();
    centre->setActive(true);
    t.stepSeconds(0.1f);
    EXPECT_EQ(nearTaker->hits, 0);  // 0.2 s after the bang
    // 0.1 s and then 0.25 s in total put one check on each side of the 0.2 s delay.
    t.stepSeconds(0.15f);
    EXPECT_EQ(nearTaker->hits, 1);
    // One message with the whole 150; a figure counted twice would show 300 and two hits.
    EXPECT_FLOAT_EQ(nearTaker->taken, 150.0f);
    EXPECT_EQ(farTaker->hits, 0);
    EXPECT_TRUE(blastForce->done());
    t.step();
    EXPECT_GT(glm::length(nearBox->velocity()), 0.5f);
    EXPECT_GT(nearBox->velocity().x, 0.0f);  // away from the centre
    EXPECT_LT(glm::length(farBox->velocity()), 0.05f);
    t.stepSeconds(6.0f);
    EXPECT_EQ(t->find("Blast"), nullptr);
}

TEST_F(ExplosivesTest, TheThrowerSpendsOneStickPerThrowAndNoneWhenOut) {
    build();
    throwerObject->setActive(true);
    selector->grenades = 1;
    // The stick is spent when the message arrives, but the projectile appears only later in the
    // clip. The second message changes nothing while that throw is under way.
    throwerObject->sendMessage("throwstuff");
    throwerObject->sendMessage("throwstuff");  // while the throw clip plays
    EXPECT_EQ(hand->thrown(), 1);
    EXPECT_EQ(selector->grenades, 0);
    t.stepSeconds(1.05f);
    EXPECT_EQ(projectilesMade, 1);
    t.stepSeconds(0.5f);
    // The clip is no longer what holds this throw back, the empty count is. The 1.2 s wait is
    // longer than the 1.05 s in which the first projectile appeared, so a wrong throw would show.
    throwerObject->sendMessage("throwstuff");
    t.stepSeconds(1.2f);
    EXPECT_EQ(hand->thrown(), 1);
    EXPECT_EQ(projectilesMade, 1);
}

} // namespace

namespace {

// The player is left where the kit puts it, and the stick's long fuse leaves explode() as the only
// trigger. 0.3 s covers the blast's delay.
TEST_F(ExplosivesTest, TheKitPlayerInReachIsKilledByTheBlast) {
    rm::Ref<dynamite> stickNear;
    build({}, [&](rm::SceneBuild& b) { stickNear = stick(b.scene(), "Near", {0, 0.2f, 2.5f}, 100.0f); });
    stickNear->explode();
    t.stepSeconds(0.3f);
    EXPECT_EQ(t->find("playerController"), nullptr);  // 150 of 100: the body is gone
}

} // namespace
