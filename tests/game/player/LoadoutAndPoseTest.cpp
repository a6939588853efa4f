/*
 * Checks three separate parts of the player's hands and guns. Loadout turns the stored gun
 * selection into weapon indices and presses the switch button to alternate between them. PoseTest
 * moves a gun model to marker poses, by direct calls and by an animation event, and HandsTest
 * turns grip objects into inverse kinematics goals on an animator. Loadout needs the player and a
 * control set from the fixture, whereas the other two build a few bare objects in SetUp and use
 * only its scene and frame stepping.
 */
#include "ControlsFixture.h"

#include "game/player/CamAndWeapAnims.h"
#include "game/player/IKanimator.h"
#include "game/player/SetGunPosition.h"
#include "game/player/WeaponSlots.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"

#include <memory>
#include <tuple>
#include <vector>

using rm::Vec3;

namespace {

struct LoadoutCase {
    const char* what;
    int gunType;
};

class Loadout : public ControlsTest, public ::testing::WithParamInterface<LoadoutCase> {};

// Gun 0 and secondary 2 are selected, which are slots 1 and 9. Whichever was viewed last, the
// player ends on slot 1 and each press of the button then changes to the other slot.
TEST_P(Loadout, StartsOnThePrimaryAndTheSwitchAlternates) {
    const LoadoutCase& c = GetParam();
    // The selection is stored before makePlayer, whose first weapon is worked out from it.
    PrefsManager::setSelectedGun(0);
    PrefsManager::setSelectedSecondary(2);
    PrefsManager::setGunType(c.gunType);
    ControlSets::installHooks(t.engine());
    // The level controller's first weapon: p + 2, or s + 7 for a secondary.
    makePlayer(c.gunType == 1 ? PrefsManager::getSelectedGun() + 2 : PrefsManager::getSelectedSecondary() + 7);
    play(true);
    // The player was made with 0 + 2 = 2 or 2 + 7 = 9, neither of which is slot 1, so a switch is
    // under way at the start in both cases.
    EXPECT_TRUE(weapons->switching()) << c.what;
    // Lets the switch finish before the index is read; the same wait follows each press below.
    t.stepSeconds(0.6f);
    EXPECT_EQ(weapons->currentIndex(), 1) << c.what;

    // Three presses show that the button goes back and forth between two slots and does not step
    // through the list.
    int expected[] = {9, 1, 9};
    for (int slot : expected) {
        press("SwitchGun");
        release("SwitchGun");
        t.stepSeconds(0.6f);
        EXPECT_EQ(weapons->currentIndex(), slot) << c.what;
    }
}

// The descriptions contain spaces, which test names may not, so the gun type makes the name.
INSTANTIATE_TEST_SUITE_P(Slots, Loadout,
                         ::testing::Values(LoadoutCase{"primary viewed last", 1}, LoadoutCase{"secondary viewed last", 2}),
                         [](const ::testing::TestParamInfo<LoadoutCase>& i) { return "gunType" + std::to_string(i.param.gunType); });

// Primaries start at slot 1 and secondaries at slot 7. Primary 5 is slot 6, so the two ranges meet
// without overlapping.
TEST(WeaponSlotsTest, IndicesOfTheStoredSelection) {
    EXPECT_EQ(WeaponSlots::primary(0), 1);
    EXPECT_EQ(WeaponSlots::primary(5), 6);
    EXPECT_EQ(WeaponSlots::secondary(0), 7);
    EXPECT_EQ(WeaponSlots::secondary(4), 11);
}

// --- Gun poses ---

class PoseTest : public ControlsTest {
public:
    rm::GameObject* gun = nullptr;
    SetGunPosition* pose = nullptr;
    // Used twice: makeMarkers places the markers from these values and expectAt compares the gun
    // with them.
    SetGunPosition::Poses poses;
    void SetUp() override {
        rm::GameObject* view = scene().createObject("View");
        // The gun is a child of the view, and the poses are compared in local space, so they stay
        // relative to the view.
        gun = scene().createObject("GunModel", view);
        pose = view->addComponent<SetGunPosition>();
        pose->gunMesh = gun;
        pose->makeMarkers(poses);
    }
    void expectAt(const SetGunPosition::Pose& p, const char* what) {
        Vec3 at = gun->transform().localPosition();
        EXPECT_NEAR(at.x, p.position.x, 1e-5f) << what;
        EXPECT_NEAR(at.y, p.position.y, 1e-5f) << what;
        EXPECT_NEAR(at.z, p.position.z, 1e-5f) << what;
        rm::Quat q = gun->transform().localRotation();
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
        // hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, rm::quatFromEuler(p.euler))), 1.0f, 1e-5f) << what;
    }
};

TEST_F(PoseTest, EachOperationSnapsTheGunToItsMarker) {
    pose->SetRunPosition();
    expectAt(poses.run, "run");
    pose->SetShootPosition();
    expectAt(poses.shoot, "shoot");
    pose->SetWalkPosition();
    expectAt(poses.walk, "walk");
    pose->SetIdlePosition();
    expectAt(poses.idle, "idle");
    // Moving a marker moves the pose: the markers are the data.
    pose->gunRun->transform().setLocalPosition({0.5f, 0.0f, 0.1f});
    // The markers are read at the time of the call, so a moved marker counts from the next pose
    // change on.
    pose->SetRunPosition();
    EXPECT_EQ(gun->transform().localPosition(), Vec3(0.5f, 0.0f, 0.1f));
}

TEST_F(PoseTest, AnAnimationEventPosesTheGunAndTheClipFeedsTheOffsets) {
    auto clip = std::make_shared<rm::AnimationClip>("Fire", 0.5f, rm::ClipWrap::Loop);
    // Both keys hold the same value, so the offset is -0.05 at whatever time the clip is sampled.
    clip->vectorKey("weapPosAnim", 0.0f, {0.0f, 0.0f, -0.05f}).vectorKey("weapPosAnim", 0.5f, {0.0f, 0.0f, -0.05f});
    // The event carries only a method name, which has to match a method of a component on the
    // animated object. The run of 0.2 s passes 0.1 s once and ends before the clip loops at 0.5 s.
    clip->event(0.1f, "SetShootPosition");
    auto controller = std::make_shared<rm::AnimatorController>("Gun");
    rm::AnimatorStateDef state;
    state.name = "Fire";
    state.clip = clip;
    state.length = 0.0f;
    controller->addState(state);
    rm::GameObject& view = pose->gameObject();
    // The animator, the gun pose and the offsets all sit on the view, where the event and the
    // track find them.
    view.addComponent<rm::Animator>(controller);
    auto* offsets = view.addComponent<CamAndWeapAnims>();
    t.stepSeconds(0.2f);
    expectAt(poses.shoot, "after the event");
    EXPECT_NEAR(offsets->weapPosAnim.z, -0.05f, 1e-5f);
    EXPECT_EQ(offsets->camPosAnim, Vec3(0.0f));  // no track: left as it was
}

// --- Hands on the gun ---

class HandsTest : public ControlsTest {
public:
    rm::Animator* animator = nullptr;
    IKanimator* hands = nullptr;
    rm::GameObject* left = nullptr;
    rm::GameObject* right = nullptr;
    void SetUp() override {
        auto controller = std::make_shared<rm::AnimatorController>("Arms");
        rm::AnimatorStateDef idle;
        idle.name = "Idle";
        controller->addState(idle);
        rm::GameObject* arms = scene().createObject("Arms");
        animator = arms->addComponent<rm::Animator>(controller);
        hands = arms->addComponent<IKanimator>();
        left = scene().createObject("LeftGrip");
        left->transform().setPosition({-0.1f, 1.4f, 0.5f});
        // The turn of 30 degrees lets the rotation check tell the grip's rotation from an
        // untouched identity.
        left->transform().setRotation(rm::quatFromEuler({0.0f, 30.0f, 0.0f}));
        right = scene().createObject("RightGrip");
        right->transform().setPosition({0.15f, 1.35f, 0.3f});
    }
    // Position and rotation weight together: 2 means the hand is fully pinned in both, 0 means it
    // is released in both.
    float weights(rm::AvatarIKGoal g) { return animator->getIKPositionWeight(g) + animator->getIKRotationWeight(g); }
};

// While active, a hand with a target gets full weight and the grip's position and rotation on each
// pass, and a hand without one is skipped. Switching off clears both hands.
TEST_F(HandsTest, OnPinsOnlyTheHandsWithTargetsAndOffReleasesBoth) {
    hands->ikActive = true;
    hands->LeftHandObj = left;
    // A value that is neither 0 nor 1, so that any write to the right hand would be noticed.
    animator->setIKPositionWeight(rm::AvatarIKGoal::RightHand, 0.3f);
    t.step();
    EXPECT_EQ(hands->animator.get(), animator);
    EXPECT_FLOAT_EQ(weights(rm::AvatarIKGoal::LeftHand), 2.0f);
    EXPECT_EQ(animator->getIKPosition(rm::AvatarIKGoal::LeftHand), left->transform().position());
    EXPECT_NEAR(std::abs(glm::dot(animator->getIKRotation(rm::AvatarIKGoal::LeftHand), left->transform().rotation())), 1.0f,
                1e-5f);
    EXPECT_FLOAT_EQ(animator->getIKPositionWeight(rm::AvatarIKGoal::RightHand), 0.3f);  // no target: untouched

    // The grip moves with the gun; the hand follows next pass.
    left->transform().setPosition({0.0f, 1.5f, 0.6f});
    // With a target the right hand goes from the 0.3 set above to full weight.
    hands->RightHandObj = right;
    t.step();
    EXPECT_EQ(animator->getIKPosition(rm::AvatarIKGoal::LeftHand), Vec3(0.0f, 1.5f, 0.6f));
    EXPECT_FLOAT_EQ(weights(rm::AvatarIKGoal::RightHand), 2.0f);

    // Both targets remain set, so it is the switch alone that releases the hands.
    hands->ikActive = false;
    t.step();
    EXPECT_FLOAT_EQ(weights(rm::AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_FLOAT_EQ(weights(rm::AvatarIKGoal::RightHand), 0.0f);
}

TEST_F(HandsTest, NoAnimatorNoHarm) {
    rm::GameObject* bare = scene().createObject("Bare");
    auto* ik = bare->addComponent<IKanimator>();
    ik->ikActive = true;
    ik->LeftHandObj = left;
    const Vec3 leftAt = left->transform().position();
    t.step();
    // Called by hand as well, since without an animator on the object the frame may never reach
    // it. It has to return without using the null animator.
    ik->onAnimatorIK(0);
    EXPECT_EQ(ik->animator.get(), nullptr);
    // Nothing to pin: the grip stays where it is and another character's
    // animator is not touched.
    EXPECT_EQ(left->transform().position(), leftAt);
    // Reads the fixture's own animator, whose hands component was never made active.
    EXPECT_FLOAT_EQ(weights(rm::AvatarIKGoal::LeftHand), 0.0f);
    // An animator on the object is found at the start, and pins the hand.
    rm::GameObject* rigged = scene().createObject("Rigged");
    // This animator has no controller, so the test makes the pass itself below and does not count
    // on the frame to run it.
    auto* a = rigged->addComponent<rm::Animator>();
    auto* ik2 = rigged->addComponent<IKanimator>();
    ik2->ikActive = true;
    ik2->LeftHandObj = left;
    t.step();
    ASSERT_EQ(ik2->animator.get(), a);
    ik2->onAnimatorIK(0);
    EXPECT_EQ(a->getIKPosition(rm::AvatarIKGoal::LeftHand), left->transform().position());
    EXPECT_FLOAT_EQ(a->getIKPositionWeight(rm::AvatarIKGoal::LeftHand), 1.0f);
}

} // namespace
