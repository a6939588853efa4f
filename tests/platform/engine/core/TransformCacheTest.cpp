// World values are kept between queries: every change anywhere up the chain
// must reach every descendant at once, and the kept values must be the ones
// a walk of the chain gives.

#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace rm;

namespace {

// The world matrix from the local values alone, walking the chain.
Mat4 walked(const GameObject& o) {
    // Built from local matrices only, so the result can't be affected by a stale kept world value.
    // Each parent multiplies from the left, because its transform applies after the child's.
    Mat4 m = o.transform().localMatrix();
    for (const GameObject* p = o.parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
    return m;
}

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    // Compares the distance between the points, with room for the rounding that differs between
    // the two ways of computing them.
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << what << ": " << a.x << "," << a.y << "," << a.z << " vs " << b.x
                                                 << "," << b.y << "," << b.z;
}

// Sibling shows whether a change to root reaches a second branch, and other gives mid a different
// parent to move to.
struct Chain {
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* sibling;  // under root, beside mid
    GameObject* other;    // a second root
};

Chain makeChain(TestEngine& t) {
    Chain c;
    c.root = t->createObject("Root");
    c.mid = t->createObject("Mid", c.root);
    c.leaf = t->createObject("Leaf", c.mid);
    c.sibling = t->createObject("Sibling", c.root);
    c.other = t->createObject("Other");
    c.root->transform().setLocalPosition({1, 2, 3});
    c.mid->transform().setLocalPosition({0, 0, 5});
    // The quarter turn puts the leaf's x offset along the world z axis, so a missing rotation
    // shows up in its position. Mid itself stands at (1, 2, 8).
    c.mid->transform().setLocalEulerAngles({0, 90, 0});
    c.leaf->transform().setLocalPosition({2, 0, 0});
    c.sibling->transform().setLocalPosition({-1, 0, 0});
    c.other->transform().setLocalPosition({10, 0, 0});
    // Scaled by 2, so moving mid below it changes world scale and offsets too, not just the
    // origin.
    c.other->transform().setLocalScale({2, 2, 2});
    return c;
}

// The name becomes part of the test's name, so it must be unique and use only characters
// GoogleTest accepts there.
struct Change {
    const char* name;
    std::function<void(Chain&)> apply;
};

class TransformCache : public testing::TestWithParam<Change> {};

TEST_P(TransformCache, AChangeUpTheChainReachesEveryDescendantAtOnce) {
    TestEngine t;
    t.loadScene("s", [](SceneBuild&) {});
    Chain c = makeChain(t);
    // Read every world value first, so each one is kept when the change comes.
    for (GameObject* o : {c.root, c.mid, c.leaf, c.sibling, c.other}) {
        (void)o->transform().position();
        (void)o->transform().rotation();
        (void)o->transform().lossyScale();
        (void)o->transform().worldToLocalMatrix();
    }
    GetParam().apply(c);
    // Objects the change doesn't touch are checked as well; their kept values must still be right.
    for (GameObject* o : {c.root, c.mid, c.leaf, c.sibling, c.other}) {
        SCOPED_TRACE(o->name());
        Mat4 want = walked(*o);
        // The fourth column of the matrix holds the translation.
        expectNear(o->transform().position(), Vec3(want[3]), "position");
        expectNear(o->transform().transformPoint({1, 1, 1}), Vec3(want * Vec4(1, 1, 1, 1)), "a point");
        // Takes the world point back to local space, which must give (1, 1, 1) again; this catches
        // an inverse that was kept from before the change.
        expectNear(o->transform().inverseTransformPoint(Vec3(want * Vec4(1, 1, 1, 1))), {1, 1, 1}, "back");
        // The 0 in w leaves the translation out, since this is a direction, and normalizing
        // removes the stretch from any scale.
        expectNear(o->transform().forward(), glm::normalize(Vec3(want * Vec4(kForward, 0))), "forward");
        Vec3 scale = o->transform().localScale();  // lossy: the local scales multiplied, rotations ignored
        // Multiplied per axis up the chain: a leaf of scale 1 under mid of scale 1 under other
        // gives (2, 2, 2).
        for (const GameObject* p = o->parent(); p; p = p->parent()) scale *= p->transform().localScale();
        expectNear(o->transform().lossyScale(), scale, "scale");
    }
}

// Each row runs as its own test with a new engine and chain, so one change never builds on
// another.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    testing::Values(
        Change{"RootMoves", [](Chain& c) { c.root->transform().setLocalPosition({-4, 0, 7}); }},
        Change{"RootTurns", [](Chain& c) { c.root->transform().setLocalEulerAngles({0, -45, 10}); }},
        Change{"RootScales", [](Chain& c) { c.root->transform().setLocalScale({3, 1, 2}); }},
        Change{"MidSetsItsWorldPosition", [](Chain& c) { c.mid->transform().setPosition({0, 9, 0}); }},
        Change{"RootTranslatesAndRotatesAround",
               [](Chain& c) {
                   c.root->transform().translate({1, 0, 0});
                   // Follows the translation with no read between, so both changes must show in
                   // the first values read.
                   c.root->transform().rotateAround({0, 0, 0}, kUp, 30.0f);
               }},
        Change{"MidMovesUnderAnotherRootKeepingItsPose", [](Chain& c) { c.mid->setParent(c.other, true); }},
        Change{"MidMovesUnderAnotherRootKeepingItsLocals", [](Chain& c) { c.mid->setParent(c.other, false); }},
        Change{"MidLeavesForTheTop", [](Chain& c) { c.mid->setParent(nullptr, false); }},
        Change{"TheNewParentMovesAfterTheMove",
               [](Chain& c) {
                   c.mid->setParent(c.other, false);
                   // The change has to travel along the new link: mid and leaf must follow other
                   // now, not root.
                   c.other->transform().setLocalPosition({0, -3, 0});
               }},
        Change{"TwoChangesInARowWithAReadBetween",
               [](Chain& c) {
                   c.root->transform().setLocalPosition({5, 5, 5});
                   (void)c.mid->transform().position();  // only mid recomputed, leaf still stale
                   // Mid is fresh again while leaf is still stale, so this change must mark mid a
                   // second time; otherwise it would keep a position worked out from (5, 5, 5).
                   c.root->transform().setLocalPosition({-5, 0, 0});
               }}),
    [](const testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

TEST(TransformCacheMore, AChildMadeUnderAMovedParentStartsFromItsPose) {
    TestEngine t;
    t.loadScene("s", [](SceneBuild&) {});
    GameObject* root = t->createObject("Root");
    root->transform().setLocalPosition({3, 0, 0});
    (void)root->transform().position();
    // Root's world position has already been read and kept, so the child must combine with that
    // value and not start from the origin.
    GameObject* child = t->createObject("Child", root);
    child->transform().setLocalPosition({0, 1, 0});
    expectNear(child->transform().position(), {3, 1, 0}, "new child");
    root->transform().setLocalPosition({0, 0, 0});
    // Root back at the origin leaves just the child's own offset, where (3, 1, 0) would mean its
    // old value was kept.
    expectNear(child->transform().position(), {0, 1, 0}, "after the parent moved");
}

}  // namespace
