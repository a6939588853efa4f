/*
 * Checks the two-bone limb solver by itself and then a complete jointed figure posed through it.
 * The solver tests rebuild the limb from the returned rotations and measure where it ends. The
 * figure tests build named bones under a root, add an animator and a pose component, step frames
 * and read bone positions in the world. Parameters such as speed, crouch and aim shape the pose,
 * and hand, foot and look goals set in the animator's IK hook are applied on top, so goals are
 * sent again every pass.
 */
#include "harness/TestEngine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/CharacterPose.h"
#include "platform/engine/anim/TwoBoneIk.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace rm;

namespace {

// ---- the solver on its own ----

struct IkCase {
    const char* what;
    Vec3 target;
    bool reachable;
};

class TwoBoneIkTable : public ::testing::TestWithParam<IkCase> {};

TEST_P(TwoBoneIkTable, EndMeetsReachableTargetsAndBonesKeepTheirLength) {
    // Shoulder at the origin, arm hanging: 0.3 upper, 0.28 lower.
    const Vec3 root(0.0f), mid(0, -0.3f, 0), end(0, -0.58f, 0);
    // The hint gives the side to which the joint bends. Without it a target fixes only the two
    // ends, and the elbow could lie anywhere on a circle around the line between them.
    const Vec3 hint = mid + Vec3(0, 0, -0.3f); // elbow folds backwards
    const TwoBoneIk::Result r = TwoBoneIk::solve(root, mid, end, GetParam().target, hint);
    const Vec3 newMid = root + r.upper * (mid - root);
    // The lower rotation applies on top of the upper one: the forearm is first carried along by
    // the upper arm, then turned at the elbow. Swapping the two would put the hand elsewhere.
    const Vec3 newEnd = newMid + r.lower * (r.upper * (end - mid));
    EXPECT_NEAR(glm::length(newMid - root), 0.3f, 1e-4) << GetParam().what;
    EXPECT_NEAR(glm::length(newEnd - newMid), 0.28f, 1e-4) << GetParam().what;
    // The solver also returns the elbow position directly, and it must agree with its own
    // rotations.
    EXPECT_NEAR(glm::length(newMid - r.mid), 0.0f, 1e-4);
    EXPECT_EQ(r.reachable, GetParam().reachable) << GetParam().what;
    if (GetParam().reachable) {
        EXPECT_NEAR(glm::length(newEnd - GetParam().target), 0.0f, 1e-3) << GetParam().what;
        // The full reach is 0.58. Close to it the arm is almost straight and the elbow hardly
        // leaves the line, so the side of the bend is checked for shorter reaches.
        if (glm::length(GetParam().target) < 0.57f) {
            EXPECT_LT(newMid.z, std::max(0.0f, GetParam().target.z))
                << "elbow should fold toward the hint: " << GetParam().what;
        }
    } else {
        // Out of reach: the arm points straight at the target.
        const Vec3 dir = glm::normalize(GetParam().target - root);
        // A dot product of 0.999 allows about 2.6 degrees. This also holds for the target that is
        // too close, where the folded arm still has to point the right way.
        EXPECT_GT(glm::dot(glm::normalize(newEnd - root), dir), 0.999f) << GetParam().what;
    }
}

// Reach runs from 0.3 - 0.28 = 0.02 to 0.3 + 0.28 = 0.58. A target at 0.005 is below the lower
// limit and one about 2 away is above the upper, so both count as unreachable. The others lie
// between 0.4 and 0.57.
INSTANTIATE_TEST_SUITE_P(Targets, TwoBoneIkTable,
                         ::testing::Values(IkCase{"forward at chest height", Vec3(0, 0, 0.4f), true},
                                           IkCase{"forward and down", Vec3(0.1f, -0.3f, 0.3f), true},
                                           IkCase{"across the body", Vec3(-0.3f, -0.1f, 0.25f), true},
                                           IkCase{"straight down, nearly full reach", Vec3(0, -0.57f, 0), true},
                                           IkCase{"out of reach ahead", Vec3(0, 0.2f, 2.0f), false},
                                           IkCase{"too close to fold onto", Vec3(0, -0.005f, 0), false}));

// ---- the figure ----

std::shared_ptr<AnimatorController> soldier() {
    auto c = std::make_shared<AnimatorController>("soldier");
    // No transition here reads speed, crouch or aim. They change the figure's pose while the state
    // stays the same, unlike the two triggers.
    c->addFloat("speed").addBool("crouch").addBool("aim").addTrigger("die").addTrigger("fire");
    auto add = [&](const char* name, float length, bool loop, const char* tag) {
        AnimatorStateDef s;
        s.name = name;
        s.length = length;
        s.loop = loop;
        s.tag = tag;
        c->addState(s);
    };
    // Added first, so it is the state in which a new figure starts.
    add("Locomotion", 1.0f, true, "Move");
    add("Shoot", 0.3f, false, "Fire");
    add("Dying", 1.0f, false, "Death");
    c->addTransition("Any", "Dying", 0.0f).when("die", AnimatorConditionMode::If);
    c->addTransition("Locomotion", "Shoot", 0.05f).when("fire", AnimatorConditionMode::If);
    auto& back = c->addTransition("Shoot", "Locomotion", 0.1f);
    // The exit time stays at its default, and with no condition the end of the shot is a matter of
    // time alone.
    back.hasExitTime = true;
    return c;
}

// Sets hand goals in the IK pass, as a gun-holding script would.
class HandPinner : public Component {
public:
    // One weight serves both the position and the rotation, so zero switches the whole goal off.
    // The layer number is ignored.
    void onAnimatorIK(int) override {
        auto* a = gameObject().getComponent<Animator>();
        a->setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a->setIKPosition(AvatarIKGoal::RightHand, goal);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, weight);
        a->setIKRotation(AvatarIKGoal::RightHand, rotation);
    }
    float weight = 1.0f;
    Vec3 goal{0.0f};
    // The real part comes first, so this is no rotation.
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Figure {
    GameObject* root = nullptr;
    FigureRig rig;
    Animator* animator = nullptr;
    CharacterPose* pose = nullptr;

    // Reads the world position, so results include the placement of the root.
    Vec3 at(FigureBone b) const { return rig.transform(b)->position(); }
};

Figure makeFigure(TestEngine& t, const char* name, Vec3 where) {
    Figure f;
    f.root = t->createObject(name);
    f.root->transform().setPosition(where);
    // The bones must exist before the pose component is added, because it looks them up by name.
    f.rig = FigureRig::build(t.engine(), *f.root);
    f.animator = f.root->addComponent<Animator>(soldier());
    f.pose = f.root->addComponent<CharacterPose>(); // binds by name
    return f;
}

class FigureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        t.loadScene("test", [](SceneBuild&) {});
    }
    TestEngine t;
};

TEST_F(FigureFixture, BuiltFigureStandsOnItsRootWithNamedBones) {
    Figure f = makeFigure(t, "Cowboy", Vec3(2, 0, 3));
    ASSERT_TRUE(f.rig.complete());
    // Compares pointers: the path through the hierarchy must lead to the very object the rig
    // holds.
    EXPECT_EQ(f.root->findChild("Hips/Torso/Head"), f.rig.bone(FigureBone::Head));
    EXPECT_NEAR(f.at(FigureBone::FootL).y, 0.05f, 1e-5);
    EXPECT_NEAR(f.at(FigureBone::Head).y, 1.65f, 1e-5);
    // The root stands at x = 2, so left and right are judged from there and not from zero.
    EXPECT_LT(f.at(FigureBone::HandL).x, 2.0f);
    EXPECT_GT(f.at(FigureBone::HandR).x, 2.0f);
    EXPECT_TRUE(FigureRig::find(*f.root).complete());
}

TEST_F(FigureFixture, HandGoalAtFullWeightIsReachedAtZeroTheHandIsLeftAlone) {
    Figure pinned = makeFigure(t, "Pinned", Vec3(0, 0, 0));
    Figure free = makeFigure(t, "Free", Vec3(0, 0, 0));
    Figure plain = makeFigure(t, "Plain", Vec3(0, 0, 0));
    auto* pin = pinned.root->addComponent<HandPinner>();
    pin->goal = Vec3(0.15f, 1.35f, 0.35f); // in front of the chest, on the gun's grip
    pin->rotation = quatFromEuler(Vec3(0, 30.0f, 0));
    auto* off = free.root->addComponent<HandPinner>();
    off->weight = 0.0f;
    // The same goal as the pinned figure has, which leaves the weight as the one difference that
    // can move the hand.
    off->goal = pin->goal;
    // Walking, so the pose under the IK moves each frame.
    for (Figure* f : {&pinned, &free, &plain})
        f->animator->setFloat("speed", 1.2f);
    for (int i = 0; i < 30; ++i) {
        t.step();
        // Checked each frame, because a goal applied a frame late would lag behind the moving
        // pose. Fatal, so one failure does not repeat thirty times.
        ASSERT_NEAR(glm::length(pinned.at(FigureBone::HandR) - pin->goal), 0.0f, 0.01f) << "frame " << i;
        const Quat q = pinned.rig.transform(FigureBone::HandR)->rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value.
        ASSERT_GT(std::fabs(glm::dot(q, pin->rotation)), 0.9999f);
    }
    // A twin with weight 0 keeps its hand where the pose put it, as one with no IK at all.
    EXPECT_NEAR(glm::length(free.at(FigureBone::HandR) - plain.at(FigureBone::HandR)), 0.0f, 1e-5);
    // Makes sure the goal is well away from the natural pose. Otherwise the comparison with the
    // plain figure would hold even if the weight were ignored.
    EXPECT_GT(glm::length(free.at(FigureBone::HandR) - pin->goal), 0.1f);
    // Arms keep their length under IK.
    EXPECT_NEAR(glm::length(pinned.at(FigureBone::LowerArmR) - pinned.at(FigureBone::UpperArmR)), 0.3f, 1e-4);
    EXPECT_NEAR(glm::length(pinned.at(FigureBone::HandR) - pinned.at(FigureBone::LowerArmR)), 0.28f, 1e-4);
}

TEST_F(FigureFixture, FootGoalPlantsTheFoot) {
    Figure f = makeFigure(t, "Climber", Vec3(0, 0, 0));
    struct FootOnStep : Component {
        void onAnimatorIK(int) override {
            auto* a = gameObject().getComponent<Animator>();
            a->setIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
            // The foot normally rests at a height of 0.05, so this lifts it by 0.3 and forces the
            // knee to bend.
            a->setIKPosition(AvatarIKGoal::LeftFoot, Vec3(-0.1f, 0.35f, 0.3f));
        }
    };
    f.root->addComponent<FootOnStep>();
    t.stepFrames(3);
    EXPECT_NEAR(glm::length(f.at(FigureBone::FootL) - Vec3(-0.1f, 0.35f, 0.3f)), 0.0f, 0.01f);
    EXPECT_GT(f.at(FigureBone::LowerLegL).z, 0.1f); // the knee comes forward
}

TEST_F(FigureFixture, WalkCycleSwingsTheLegsInOppositionWithSpeed) {
    Figure f = makeFigure(t, "Walker", Vec3(0, 0, 0));
    // Returns the widest fore and aft gap between the feet over 60 frames. A single frame could
    // catch the legs as they pass each other. Each call moves the scene on, so the order of the
    // three measurements matters.
    auto footSpread = [&] {
        float most = 0.0f;
        for (int i = 0; i < 60; ++i) {
            t.step();
            most = std::max(most, std::fabs(f.at(FigureBone::FootL).z - f.at(FigureBone::FootR).z));
        }
        return most;
    };
    EXPECT_LT(footSpread(), 0.01f); // standing: breathing only
    f.animator->setFloat("speed", 1.5f);
    const float walking = footSpread();
    f.animator->setFloat("speed", 4.0f);
    const float running = footSpread();
    EXPECT_GT(walking, 0.3f);
    EXPECT_GT(running, walking);
}

TEST_F(FigureFixture, CrouchLowersTheHipsAndKeepsTheFeetDown) {
    Figure f = makeFigure(t, "Croucher", Vec3(0, 0, 0));
    t.step();
    const float standing = f.at(FigureBone::Hips).y;
    f.animator->setBool("crouch", true);
    t.stepSeconds(1.0f);
    EXPECT_NEAR(f.pose->crouchWeight(), 1.0f, 1e-6);
    // The hips drop by more than 0.3 while the feet stay within 0.02 of their height. Both hold
    // only if the legs fold rather than the figure sinking as a whole.
    EXPECT_LT(f.at(FigureBone::Hips).y, standing - 0.3f);
    EXPECT_NEAR(f.at(FigureBone::FootL).y, 0.05f, 0.02f);
    EXPECT_NEAR(f.at(FigureBone::FootR).y, 0.05f, 0.02f);
}

TEST_F(FigureFixture, AimRaisesTheArmsAndFireKicksThem) {
    Figure f = makeFigure(t, "Shooter", Vec3(0, 0, 0));
    f.animator->setBool("aim", true);
    t.stepSeconds(0.5f);
    // Taken once the aim has settled. Both the kick and the return are measured against it.
    const Vec3 aimed = f.at(FigureBone::HandR);
    EXPECT_GT(aimed.z, 0.45f);         // out in front
    EXPECT_NEAR(aimed.y, 1.5f, 0.15f); // at about shoulder height
    f.animator->setTrigger("fire");
    // 4 frames are 0.08 s: long enough for the 0.05 s fade into Shoot to finish, short enough for
    // the 0.3 s shot to be still running.
    t.stepFrames(4);
    EXPECT_EQ(f.animator->currentStateName(), "Shoot");
    EXPECT_GT(f.at(FigureBone::HandR).y, aimed.y + 0.02f); // the muzzle climbs
    // Covers the rest of the shot and the 0.1 s fade back.
    t.stepSeconds(0.6f);
    EXPECT_EQ(f.animator->currentStateName(), "Locomotion");
    EXPECT_NEAR(glm::length(f.at(FigureBone::HandR) - aimed), 0.0f, 0.02f);
}

TEST_F(FigureFixture, DeathStateLaysTheFigureDown) {
    Figure f = makeFigure(t, "Outlaw", Vec3(0, 0, 0));
    t.step();
    f.animator->setTrigger("die");
    t.stepSeconds(0.5f);
    const float halfway = f.at(FigureBone::Head).y;
    // Between standing and lying, which rules out a figure that drops in a single frame.
    EXPECT_LT(halfway, 1.6f);
    EXPECT_GT(halfway, 0.4f);
    // 2 s in all, twice the length of the state. The one-shot stays at its end, so the figure must
    // remain down.
    t.stepSeconds(1.5f);
    EXPECT_NEAR(f.pose->deathWeight(), 1.0f, 1e-6);
    EXPECT_LT(f.at(FigureBone::Head).y, 0.4f);
    EXPECT_LT(f.at(FigureBone::Head).z, -0.5f); // fell backwards
    const Vec3 up = f.rig.transform(FigureBone::Hips)->up();
    // The hips' up axis is within about 12 degrees of level, so the body has really tipped over
    // and not just sunk.
    EXPECT_LT(std::fabs(up.y), 0.2f);
}

TEST_F(FigureFixture, LookAtTurnsTheHead) {
    Figure f = makeFigure(t, "Watcher", Vec3(0, 0, 0));
    struct Watch : Component {
        void onAnimatorIK(int) override {
            auto* a = gameObject().getComponent<Animator>();
            a->setLookAtWeight(1.0f);
            a->setLookAtPosition(Vec3(5, 1.65f, 5));
        }
    };
    f.root->addComponent<Watch>();
    t.stepFrames(2);
    const Vec3 fwd = f.rig.transform(FigureBone::Head)->forward();
    // Measured from where the head is after posing, not from a fixed height, so breathing does not
    // spoil the comparison.
    const Vec3 to = glm::normalize(Vec3(5, 1.65f, 5) - f.at(FigureBone::Head));
    EXPECT_GT(glm::dot(fwd, to), 0.999f);
}

TEST_F(FigureFixture, LookAtBehindIsClampedToTheTurnLimit) {
    Figure f = makeFigure(t, "Stiff", Vec3(0, 0, 0));
    struct Watch : Component {
        void onAnimatorIK(int) override {
            auto* a = gameObject().getComponent<Animator>();
            a->setLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.75f); // at most 45 degrees
            // The slight offset in x gives the turn a definite side. Exactly behind, left and
            // right would be equally near.
            a->setLookAtPosition(Vec3(0.01f, 1.65f, -5.0f));   // straight behind
        }
    };
    f.root->addComponent<Watch>();
    t.stepFrames(2);
    const Vec3 fwd = f.rig.transform(FigureBone::Head)->forward();
    // The root is not turned, so the z part of the forward axis is the cosine of the head's turn.
    // The clamp keeps rounding from pushing it past 1, where acos gives no number.
    EXPECT_NEAR(glm::degrees(std::acos(std::clamp(fwd.z, -1.0f, 1.0f))), 45.0f, 2.0f);
}

} // namespace
