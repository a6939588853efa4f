/*
 * Checks guns from their JSON table to the damage they do: the table parses into slots or fails
 * with one exact message, and weapons are then fired, reloaded, switched and thrown. The play
 * tests build a player with makePlayer, set held flags on input, run frames, and read the outcome
 * from set, aim, hits or the characters. The first step after makePlayer is when the weapon set
 * starts, so a start hook has to be installed before it. Hits are tested by handing a finished hit
 * to resolve and by casting rays at colliders.
 */
#include "ShooterFixture.h"

#include "platform/shooter/Dynamite.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace {

TEST(GunCatalogTest, SlotsFollowTheWeaponOrder) {
    std::string err;
    auto c = rm::GunCatalog::parse(kGuns, "guns.json", err);
    // ASSERT, not EXPECT: the lines below dereference the catalogue, so the test has to stop here
    // when parsing failed, with the parser's message shown.
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->atSlot(0)->name, "Knife");
    EXPECT_EQ(c->atSlot(1)->name, "Rifle");
    EXPECT_EQ(c->atSlot(2)->name, "Scattergun");
    EXPECT_EQ(c->atSlot(7)->name, "Revolver");
    // A slot without a gun answers null and is no error.
    EXPECT_EQ(c->atSlot(3), nullptr);
    // Works from category and id alone, with no gun needed there. Primary ids 0 to 5 take slots 1
    // to 6, secondary ones start at 7, so id 2 gives 7 + 2 = 9.
    EXPECT_EQ(rm::GunCatalog::slotOf(rm::GunCategory::Secondary, 2), 9);
}

TEST(GunCatalogTest, TheShippedGunsLoad) {
    std::string err;
    auto c = rm::GunCatalog::load(rm::GunCatalog::defaultPath(), err);
    ASSERT_TRUE(c) << err;
    // Stricter than the test table, which leaves slot 3 empty: the shipped file has to fill each
    // slot up to kSlotCount.
    for (int slot = 0; slot < rm::GunCatalog::kSlotCount; ++slot) EXPECT_NE(c->atSlot(slot), nullptr) << slot;
}

// A broken gun table and the whole message it must give. The message is compared character for
// character, so rewording one in the parser means changing it here too.
struct Fault {
    const char* text;
    const char* error;
};
// GoogleTest finds this by argument lookup and uses it to print the parameter. Without it a
// failing case would show the struct's raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.error; }

class GunFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(GunFaultTest, TheFirstFaultIsReportedWithFilePathAndExpectation) {
    std::string err;
    // The text is parsed from memory; the path is passed along to stand at the front of the
    // message.
    EXPECT_FALSE(rm::GunCatalog::parse(GetParam().text, "data/guns.json", err));
    EXPECT_EQ(err, GetParam().error);
}

// Some texts, such as the one with id 6, also lack the starter primary gun, yet the expected
// message names the entry's own fault: entries are checked before the starter. In the first case
// the text is five characters long, so column 6 is the place just past its end. The values 1e30
// and 2147483647 must be turned down by the range check like any smaller excess.
INSTANTIATE_TEST_SUITE_P(
    Faults, GunFaultTest,
    ::testing::Values(
        Fault{"[1, 2", "data/guns.json: line 1, column 6: not valid JSON (expected ']')"},
        Fault{"{}", "data/guns.json: $.guns: expected a value (it is missing)"},
        Fault{R"({"guns": []})", "data/guns.json: $.guns: expected an array of at least 1 entries"},
        Fault{R"({"guns": [{"id": 0, "category": "rifle", "name": "x", "damage": 1, "clip": 1}]})",
              R"(data/guns.json: $.guns[0].category: expected one of "primary", "secondary", "melee")"},
        Fault{R"({"guns": [{"id": 6, "category": "primary", "name": "x", "damage": 1, "clip": 1}]})",
              "data/guns.json: $.guns[0].id: expected an integer from 0 to 5"},
        Fault{R"({"guns": [{"id": 0, "category": "primary", "name": "x", "damage": -1, "clip": 1}]})",
              "data/guns.json: $.guns[0].damage: expected a number from 0 to 10000"},
        Fault{R"({"guns": [{"id": 0, "category": "primary", "name": "x", "damage": 1e30, "clip": 1}]})",
              "data/guns.json: $.guns[0].damage: expected a number from 0 to 10000"},
        Fault{R"({"guns": [{"id": 0, "category": "primary", "name": "x", "damage": 1, "clip": 1, "reserve": 2147483647}]})",
              "data/guns.json: $.guns[0].reserve: expected an integer from 0 to 100000"},
        // No starter: a new player would have nothing to fight with.
        Fault{R"({"guns": [{"id": 0, "category": "melee", "name": "Knife", "damage": 1},
                           {"id": 1, "category": "primary", "name": "x", "damage": 1, "clip": 1},
                           {"id": 0, "category": "secondary", "name": "y", "damage": 1, "clip": 1}]})",
              "data/guns.json: $.guns: expected the starter primary gun (id 0)"},
        Fault{R"({"guns": [{"id": 0, "category": "primary", "name": "x", "damage": 1, "clip": 1},
                           {"id": 0, "category": "primary", "name": "y", "damage": 1, "clip": 1}]})",
              "data/guns.json: $.guns[1].id: expected an id not used by another gun of its category"},
        Fault{R"({"guns": [{"id": 0, "category": "primary", "name": "x", "damage": 1}]})",
              "data/guns.json: $.guns[0].clip: expected a value (it is missing)"}));

TEST_F(ShooterTest, AWeaponFiresAtItsIntervalEmptiesItsClipAndReloadsFromReserve) {
    makePlayer(1);
    t.step();
    rm::FpsWeapon* rifle = set->currentWeapon();
    ASSERT_EQ(rifle->gun().name, "Rifle");
    input->fireHold = true;
    // One shot is out by 0.45 s and the next is still waiting. By 1.45 s all three rounds of the
    // clip are gone.
    t.stepSeconds(0.45f);
    EXPECT_EQ(rifle->shotsFired(), 1);
    t.stepSeconds(1.0f);
    EXPECT_EQ(rifle->shotsFired(), 3);
    EXPECT_EQ(rifle->clip(), 0);
    EXPECT_TRUE(rifle->reloading());  // an empty clip reloads by itself
    EXPECT_TRUE(aim->reloadInProgress());
    // Let go during the reload, so that the fresh clip isn't fired before it can be counted.
    input->fireHold = false;
    t.stepSeconds(1.1f);
    EXPECT_EQ(rifle->clip(), 3);
    // The rifle began with 4 in reserve: the first reload took 3 and leaves 1.
    EXPECT_EQ(rifle->reserve(), 1);
    EXPECT_FALSE(aim->reloadInProgress());
    // The last round of reserve tops up only what there is.
    input->fireHold = true;
    t.stepSeconds(1.2f);
    input->fireHold = false;
    t.stepSeconds(1.1f);
    // The second reload wants 3 rounds and finds 1, so the clip ends at 1 and the reserve at 0,
    // not below.
    EXPECT_EQ(rifle->clip(), 1);
    EXPECT_EQ(rifle->reserve(), 0);
}

TEST_F(ShooterTest, AShotgunShotCastsOneRayPerPellet) {
    makePlayer(2);
    t.step();
    input->fireHold = true;
    t.step();
    EXPECT_EQ(set->currentWeapon()->shotsFired(), 1);
    // shotsFired counts pulls of the trigger and raysFired the rays, so one shot of 8 pellets
    // shows as 1 and 8.
    EXPECT_EQ(hits->raysFired(), 8);
}

TEST_F(ShooterTest, ZoomNeedsAGunAndNoReload) {
    makePlayer(1);
    t.step();
    input->zoomHold = true;
    // The view narrows over time. One second is enough to come within half a degree of 30.
    t.stepSeconds(1.0f);
    EXPECT_TRUE(aim->zoomed());
    EXPECT_NEAR(aim->fieldOfView(), 30.0f, 0.5f);
    // The zoom button stays held, so the reload alone is what ends the zoom.
    aim->setReloadInProgress(true);
    t.step();
    EXPECT_FALSE(aim->zoomed());
}

TEST_F(ShooterTest, TheStartHookRunsLastAndASwitchTakesItsTime) {
    makePlayer(2);
    // -1 is no slot: if the hook did not run, the check below fails on it.
    int seenCurrent = -1;
    // Installed before the first step, when the set starts. The hook then already finds slot 2
    // current, and the switch it asks for isn't overwritten by the start itself.
    rm::ShooterRules::of(t.engine()).weaponSetStart.install([&](rm::WeaponSet& s) {
        seenCurrent = s.currentIndex();
        s.switchWeapon(1);
    });
    t.step();
    EXPECT_EQ(seenCurrent, 2);
    EXPECT_EQ(set->weaponAt(7)->slot, 7);
    EXPECT_TRUE(set->switching());
    input->fireHold = true;
    // Still mid-switch at 0.3 s, with fire held. The next 0.3 s finish it, and only then does the
    // current index read 1.
    t.stepSeconds(0.3f);
    EXPECT_EQ(set->weaponAt(2)->shotsFired(), 0);  // nothing fires mid-switch
    t.stepSeconds(0.3f);
    EXPECT_FALSE(set->switching());
    EXPECT_EQ(set->currentIndex(), 1);
    // Of the two guns only the new one's object stays active.
    EXPECT_TRUE(set->weaponAt(1)->gameObject().activeSelf());
    EXPECT_FALSE(set->weaponAt(2)->gameObject().activeSelf());
    EXPECT_FALSE(set->switchWeapon(3));  // an empty slot
}

TEST_F(ShooterTest, DynamiteComesFromTheStoredCountAndBlowsUpAfterItsFuse) {
    // The count has to be in the store before the player starts, since the weapon set takes its
    // number of grenades from there.
    store.setInt("Grenades", 1);
    makePlayer(1);
    rm::GameObject* near = makeCharacter("Near", {0, 0, 8});
    rm::GameObject* far = makeCharacter("Far", {0, 0, 40});
    // Both brains are off so that neither character acts while the fuse burns.
    near->getComponent<rm::EnemyAI>()->setEnabled(false);
    far->getComponent<rm::EnemyAI>()->setEnabled(false);
    t.step();
    EXPECT_EQ(set->grenades, 1);
    // The throw comes on letting go, so the button is held for one frame and then released.
    input->grenadeHold = true;
    t.step();
    input->grenadeHold = false;
    t.stepSeconds(0.3f);
    EXPECT_EQ(set->grenades, 0);
    EXPECT_EQ(set->currentIndex(), 1);  // the off-hand throw keeps the gun
    auto* stick = t->findObjectOfType<rm::Dynamite>();
    ASSERT_NE(stick, nullptr);
    t.stepSeconds(3.5f);
    EXPECT_EQ(t->findObjectOfType<rm::Dynamite>(), nullptr);
    // The blast kills at distance 8 and takes nothing from the 100 hit points at distance 40.
    EXPECT_TRUE(near->getComponent<rm::CharacterDamage>()->isDead());
    EXPECT_FLOAT_EQ(far->getComponent<rm::CharacterDamage>()->hitPoints, 100.0f);
    // None left: holding and letting go throws nothing.
    input->grenadeHold = true;
    t.step();
    input->grenadeHold = false;
    t.stepSeconds(1.0f);
    EXPECT_EQ(t->findObjectOfType<rm::Dynamite>(), nullptr);
}

TEST_F(ShooterTest, APlayerHitOnAHeadIsMultipliedAndReported) {
    makePlayer();
    rm::GameObject* e = makeCharacter("E", {0, 0, 10});
    t.step();
    int heads = 0;
    // Adding the flag counts head hits only; a report for another part would add 0.
    rm::ShooterRules::of(t.engine()).playerHitPart.install([&](rm::BodyPartDamage& p) { heads += p.isHead; });
    rm::ShotHit h;
    h.object = e->findChild("Head");
    h.damage = 20;
    // Handed in directly, with no ray cast, so the test needs no colliders.
    hits->resolve(h);
    // A hit of 20 on the head counts double: 100 - 40 = 60.
    EXPECT_FLOAT_EQ(e->getComponent<rm::CharacterDamage>()->hitPoints, 60.0f);
    EXPECT_EQ(heads, 1);
    EXPECT_NE(t->find("ImpactBlood"), nullptr);
    t.stepSeconds(1.1f);
    EXPECT_EQ(t->find("ImpactBlood"), nullptr);  // effects clear themselves away
}

}  // namespace

// A player riding inside a level (a train car) is a child of it: its rays
// must skip only the player, not everything else on the train.
TEST_F(ShooterTest, APlayerRidingInsideALevelStillHitsWhatRidesWithIt) {
    rm::PhysicsWorld world(t.engine());
    rm::GameObject* train = t->createObject("Train");
    rm::GameObject* p = makePlayer(1);
    // Player, outlaw and wall now share one parent, so leaving out everything under the player's
    // root would let both rays below pass through.
    p->setParent(train);
    rm::GameObject* outlaw = makeCharacter("Outlaw", {0.0f, 0.0f, 10.0f});
    outlaw->setParent(train);
    outlaw->addComponent<rm::BoxCollider>()->setSize({1.0f, 2.0f, 1.0f});
    rm::GameObject* wall = t->createObject("Wall", train);
    wall->transform().setPosition({5.0f, 1.0f, 10.0f});
    wall->addComponent<rm::BoxCollider>()->setSize({1.0f, 2.0f, 1.0f});
    // The colliders need a step to reach the physics world before rays can meet them.
    t.step();
    EXPECT_TRUE(hits->fireRay({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f, 10.0f, 0.0f));
    EXPECT_LT(outlaw->getComponent<rm::CharacterDamage>()->hitPoints, 100.0f);
    // From (0, 1, 0) towards the wall at (5, 1, 10) is (5, 0, 10), brought to length 1.
    EXPECT_TRUE(hits->fireRay({0.0f, 1.0f, 0.0f}, glm::normalize(rm::Vec3{5.0f, 0.0f, 10.0f}), 50.0f, 10.0f, 0.0f));
    // ... and the player's own body never stops its shots.
    p->addComponent<rm::CapsuleCollider>();
    // The same again for the capsule just added, before the first shot is repeated.
    t.step();
    EXPECT_TRUE(hits->fireRay({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f, 10.0f, 0.0f));
}
