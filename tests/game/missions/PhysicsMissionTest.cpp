// The same missions with the physics layer underneath: the player's rays,
// the enemies' line of sight, the trigger volumes and the capsule.

#include "MissionFixture.h"

#include "game/missions/InvisiblePlayer.h"
#include "game/missions/UsePrompt.h"
#include "game/player/TouchControlsVisibility.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsWeapon.h"

#include <fmt/format.h>

namespace {

class PhysicsMissionTest : public MissionTest {
public:
    // The world must be attached and groundPlane set before load(), because rebuild() copies the
    // flag into the scene's setup.
    PhysicsMissionTest() {
        world.attach(t.engine());
        groundPlane = true;
    }
    // The engine belongs to the base class and is destroyed after this body and after world, so
    // both are still alive here.
    ~PhysicsMissionTest() override { world.detach(); }

    // Loads a free-time level with the given wave actors and level actors.
    void loadLevel(const std::string& waveActors, const std::string& levelActors = "", int levelsEnemy = 1) {
        // Doubled braces are fmt's escape for literal ones. The actor strings go in as arguments
        // and are not scanned again, so they use single braces. levelsEnemy has to cover whatever
        // the wave must be rid of: a cash register and an enemy make 2.
        load(campaign(fmt::format(R"({{"name": "L1", "mode": "FreeTime", "timeFor3Star": 60, "timeFor2Star": 120,
            "playerStart": [0, 0, 0], "actors": [{}], "waves": [{{"levelsEnemy": {}, "actors": [{}]}}]}})",
                                  levelActors, levelsEnemy, waveActors)));
    }
    // Yaw 0 looks along +z and grows towards +x; looking up is a negative pitch. An offset of
    // (1.5, 0, 0.5) from the eye gives a yaw of about 71.6 and a pitch of 0. This only sets the
    // angles, so callers step a frame before they fire or read the prompt.
    void aimAt(const std::string& path) {
        rm::Vec3 to = obj(path)->transform().position() - player().eyePosition();
        float yaw = glm::degrees(std::atan2(to.x, to.z));
        float pitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
        m.playerObject->getComponent<rm::FpsLook>()->setAngles(yaw, pitch);
    }
    // Slot 1: the test catalogue's single-ray rifle.
    void holdRifle() {
        t.step();
        // A failed ASSERT here leaves this helper only; the calling test runs on.
        ASSERT_TRUE(m.playerObject->getComponent<rm::WeaponSet>()->switchWeapon(1));
        seconds(0.6f);
    }
    // Fires along the view object's own position and forward direction, with the player's real hit
    // handler taking the result. Tests assert the return value, since a shot that was never fired
    // would also leave the counters at zero.
    bool fireAimed() {
        auto* set = m.playerObject->getComponent<rm::WeaponSet>();
        rm::Transform& v = player().viewObject()->transform();
        return set->currentWeapon()->tryFire(v.position(), v.forward(), true,
                                             m.playerObject->getComponent<rm::WeaponHitHandler>());
    }

    rm::PhysicsWorld world;
};

// At 12 units the player is far outside this enemy's viewRange of 1.
const char* kTarget = R"({"type": "enemy", "position": [0, 0, 12], "viewRange": 1})";
const std::string kEnemy = "Levels/Sheriff/L1/Wave0/Enemy0_0";

TEST_F(PhysicsMissionTest, ARayFromTheViewFindsTheHeadAndCountsAHeadshot) {
    loadLevel(kTarget);
    startLevel();
    holdRifle();
    aimAt(kEnemy + "/Head");
    t.step();
    ASSERT_TRUE(fireAimed());
    EXPECT_EQ(lc().levelsHeadshot, 1);
    EXPECT_EQ(m.playerObject->getComponent<rm::WeaponHitHandler>()->raysLanded(), 1);
}

TEST_F(PhysicsMissionTest, AWallStopsTheShotAndHidesThePlayer) {
    // No short viewRange this time: with a quick reaction and full accuracy, only the wall should
    // keep this enemy from firing during the 3 s below. The wall fills heights 0 to 3 halfway
    // between the two.
    loadLevel(R"({"type": "enemy", "position": [0, 0, 12], "reactionTime": 0.2, "accuracy": 1.0})",
              R"({"type": "wall", "position": [0, 1.5, 6], "size": [6, 3, 0.5]})");
    startLevel();
    holdRifle();
    aimAt(kEnemy + "/Head");
    t.step();
    ASSERT_TRUE(fireAimed());
    EXPECT_EQ(lc().levelsHeadshot, 0);
    EXPECT_FLOAT_EQ(obj(kEnemy)->getComponent<rm::CharacterDamage>()->hitPoints, 100.0f);
    seconds(3.0f);
    EXPECT_EQ(obj(kEnemy)->getComponent<rm::EnemyAI>()->shotsFired(), 0);
}

TEST_F(PhysicsMissionTest, WalkingIntoACoverZoneHidesThePlayerUntilItWalksOut) {
    // The zone spans z from 2 to 4. The player has to be inside it after 1 s of walking and beyond
    // it after 2.5 s, so a change of walking speed can upset these waits.
    loadLevel(R"({"type": "enemy", "position": [0, 0, 30], "viewRange": 1})",
              R"({"type": "cover", "position": [0, 1, 3], "size": [2, 2, 2]})");
    startLevel();
    auto* in = m.playerObject->getComponent<rm::FpsInput>();
    in->moveY = 1.0f;
    seconds(1.0f);
    EXPECT_TRUE(player().invisible);
    seconds(1.5f);
    EXPECT_FALSE(player().invisible);
}

TEST_F(PhysicsMissionTest, AHostageTakerShotThroughTheRayEndsTheWave) {
    loadLevel(R"({"type": "hostage", "position": [0, 0, 14], "triggerRadius": 2})");
    startLevel();
    holdRifle();
    aimAt("Levels/Sheriff/L1/Wave0/Hostage0_0/Scene/Captor");
    t.step();
    ASSERT_TRUE(fireAimed());
    // The captor is all that the only wave asks for, so his death completes the level within the
    // shot, before another frame runs.
    EXPECT_TRUE(LevelsController::isLevelComplete);
}

}  // namespace

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/Dynamite.h"

namespace {

TEST_F(PhysicsMissionTest, TheCaptorFallsLimpAndIsPushedByTheKillingShot) {
    loadLevel(R"({"type": "hostage", "position": [0, 0, 14], "triggerRadius": 2})");
    startLevel();
    holdRifle();
    const std::string captor = "Levels/Sheriff/L1/Wave0/Hostage0_0/Scene/Captor";
    auto* rb = obj(captor)->getComponent<rm::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic());
    // Fetched before the shot: once the gun has dropped it has no parent, and this path no longer
    // leads to it.
    rm::GameObject* gun = obj(captor + "/Gun");
    aimAt(captor);
    t.step();
    ASSERT_TRUE(fireAimed());
    // The body is released within the shot itself, but its velocity is read only after a physics
    // step.
    EXPECT_FALSE(rb->isKinematic());
    t.step();
    EXPECT_GT(rb->velocity().z, 0.0f);  // away from the player
    EXPECT_EQ(gun->parent(), nullptr);  // the gun drops free
    EXPECT_FALSE(gun->getComponent<rm::Rigidbody>()->isKinematic());
}

TEST_F(PhysicsMissionTest, AWallStopsThePlayerWalkingIntoIt) {
    loadLevel(kTarget, R"({"type": "wall", "position": [0, 1.5, 3], "size": [6, 3, 0.5]})");
    startLevel();
    m.playerObject->getComponent<rm::FpsInput>()->moveY = 1.0f;
    seconds(3.0f);
    float z = m.playerObject->transform().position().z;
    // The wall's near face is at z = 2.75, so the upper bound shows that the player did not get
    // through and the lower one that it did walk up to it.
    EXPECT_LT(z, 2.8f);
    EXPECT_GT(z, 2.0f);
    EXPECT_NEAR(m.playerObject->transform().position().y, 0.0f, 0.1f);  // on the ground, not through it
}

TEST_F(PhysicsMissionTest, DynamitePushesLooseBodies) {
    loadLevel(kTarget);
    startLevel();
    rm::GameObject* crate = t->createObject("Crate");
    crate->transform().setPosition({2.0f, 0.5f, 8.0f});
    crate->addComponent<rm::BoxCollider>();
    auto* rb = crate->addComponent<rm::Rigidbody>();
    t.step();
    rm::GameObject* stick = t->createObject("Stick");
    // Same z as the crate and 2 units to its side, so the blast pushes the crate along +x, where
    // gravity adds nothing to the speed measured.
    stick->transform().setPosition({0.0f, 0.1f, 8.0f});
    auto* d = stick->addComponent<rm::Dynamite>();
    d->fuse = 0.1f;
    // The raw pointer dangles once the stick is destroyed; the Ref can still be tested.
    rm::Ref<rm::Dynamite> alive(d);
    seconds(0.2f);
    EXPECT_FALSE(alive);  // gone with its blast
    t.step();
    EXPECT_GT(rb->velocity().x, 0.5f);
}

}  // namespace

namespace {

// The use key on a box: the gun in hand gets its share of rounds, a dry gun
// reloads at once, the box is gone after one use; the prompt names it while
// it is in reach and under the crosshair.
TEST_F(PhysicsMissionTest, AnAmmunitionBoxFillsTheGunInHandOnceAndADryGunReloads) {
    loadLevel(kTarget, R"({"type": "ammoBox", "position": [0, 1.4, 1.8], "share": 1.5},
                          {"type": "ammoBox", "position": [1.5, 1.4, 0.5]})");
    startLevel();
    holdRifle();
    auto* set = m.playerObject->getComponent<rm::WeaponSet>();
    rm::FpsWeapon* rifle = set->currentWeapon();
    auto* look = m.playerObject->getComponent<rm::FpsLook>();
    // Every round into the sky.
    for (int i = 0; i < 400 && (rifle->clip() > 0 || rifle->reserve() > 0 || rifle->reloading()); ++i) {
        // Fifteen rounds at 0.5 s each and two reloads of 1.5 s take roughly 11 s, well inside the
        // 400 passes of 0.1 s. Passes between shots or during a reload fire nothing, so the result
        // is ignored.
        look->setAngles(0.0f, -80.0f);
        t.step();
        fireAimed();
        seconds(0.1f);
    }
    ASSERT_EQ(rifle->clip(), 0);
    ASSERT_EQ(rifle->reserve(), 0);
    auto* prompt = obj("HUD/UsePrompt")->getComponent<UsePrompt>();
    // The view still points at the sky, so no box is under the crosshair.
    t.step();
    EXPECT_EQ(prompt->text(), "");
    const std::string box = "Levels/Sheriff/L1/AmmoBox0";
    aimAt(box);
    t.step();
    EXPECT_EQ(prompt->text(), "E  Take the ammunition");
    auto* in = m.playerObject->getComponent<rm::FpsInput>();
    in->usePress = true;
    t.step();
    EXPECT_EQ(rifle->reserve(), 15);  // one and a half of the rifle's starting 10
    t.step();
    EXPECT_TRUE(rifle->reloading());  // dry: it reloads without being asked
    in->usePress = false;
    // Just over the 1.5 s reload: 5 of the 15 rounds move into the clip and leave 10.
    seconds(1.6f);
    EXPECT_EQ(rifle->clip(), 5);
    EXPECT_EQ(rifle->reserve(), 10);
    EXPECT_EQ(t->find(box), nullptr);
    EXPECT_EQ(prompt->text(), "");
    // Used up: the same press where it stood gives nothing more.
    in->usePress = true;
    t.stepFrames(2);
    in->usePress = false;
    EXPECT_EQ(rifle->reserve(), 10);
    // A gun with rounds in its clip keeps them and takes the box's into the
    // reserve without a reload (the default share: half of its 10).
    aimAt("Levels/Sheriff/L1/AmmoBox1");
    t.step();
    in->usePress = true;
    t.step();
    in->usePress = false;
    EXPECT_EQ(rifle->reserve(), 15);
    // The dry gun began its reload one frame after taking the box, so the same frame is given here
    // before checking that none starts.
    t.step();
    EXPECT_FALSE(rifle->reloading());
    EXPECT_EQ(rifle->clip(), 5);
}

TEST_F(PhysicsMissionTest, UsingACashRegisterInReachCollectsIt) {
    loadLevel(R"({"type": "cashRegister", "position": [0, 1.5, 2]}, {"type": "enemy", "position": [0, 0, 30], "viewRange": 1})",
              "", 2);
    startLevel();
    t.stepFrames(2);
    aimAt("Levels/Sheriff/L1/Wave0/CashRegister0_0");
    t.step();
    EXPECT_EQ(obj("HUD/UsePrompt")->getComponent<UsePrompt>()->text(), "E  Take the cash");
    auto* in = m.playerObject->getComponent<rm::FpsInput>();
    in->usePress = true;
    t.stepFrames(3);  // held: one use only
    in->usePress = false;
    // The register counts towards the wave's 2, so taking it leaves the enemy alone to deal with.
    EXPECT_EQ(lc().wavesEnemy, 1);
    t.step();
    EXPECT_EQ(t->find("Levels/Sheriff/L1/Wave0/CashRegister0_0"), nullptr);
    // Out of reach nothing happens.
    aimAt("Levels/Sheriff/L1/Wave0/Enemy0_1");
    in->usePress = true;
    t.stepFrames(2);
    EXPECT_EQ(lc().wavesEnemy, 1);
}

// Fingers have no use key: the line under the crosshair is what they tap,
// and it catches no touch while it is empty.
TEST_F(PhysicsMissionTest, AFingerTapsTheUseLineToTakeWhatIsUnderTheCrosshair) {
    rm::UiSystem ui{t.engine()};
    // This flag is static and outlives the test. Restore clears it even when an ASSERT returns
    // early, so later tests do not start in touch mode.
    TouchControlsVisibility::setTouchSeen(true);
    struct Restore {
        ~Restore() { TouchControlsVisibility::setTouchSeen(false); }
    } restore;
    loadLevel(R"({"type": "cashRegister", "position": [0, 1.5, 2]}, {"type": "enemy", "position": [0, 0, 30], "viewRange": 1})",
              "", 2);
    startLevel();
    t.stepFrames(2);
    m.playerObject->getComponent<rm::FpsLook>()->setAngles(90.0f, 0.0f);  // away from the till
    t.step();
    rm::GameObject* line = obj("HUD/UsePrompt");
    ASSERT_EQ(line->getComponent<UsePrompt>()->text(), "");
    // Worked out once while the line is empty and used again below, so the same point is probed
    // with and without text.
    const rm::Vec2 at = rm::RectTransform::frameOf(*line).rect.center();
    EXPECT_NE(ui.events().raycast(at), line) << "an empty line lets the touch through";
    aimAt("Levels/Sheriff/L1/Wave0/CashRegister0_0");
    t.step();
    EXPECT_EQ(line->getComponent<UsePrompt>()->text(), "Tap  Take the cash");
    ASSERT_EQ(ui.events().raycast(at), line);
    // tap() is handed the object, not a point; the raycast before it is what shows that a finger
    // there would reach the line.
    ASSERT_TRUE(ui.events().tap(line));
    t.stepFrames(2);
    EXPECT_EQ(lc().wavesEnemy, 1);
    EXPECT_FALSE(m.playerObject->getComponent<rm::FpsInput>()->usePress) << "a tap is one press";
    t.step();
    EXPECT_EQ(t->find("Levels/Sheriff/L1/Wave0/CashRegister0_0"), nullptr);
    EXPECT_EQ(line->getComponent<UsePrompt>()->text(), "");
    EXPECT_NE(ui.events().raycast(at), line);
}

}  // namespace
