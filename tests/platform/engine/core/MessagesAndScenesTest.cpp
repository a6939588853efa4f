/*
 * Checks how messages spread through a small object tree, how objects are found by path and moved
 * between parents, and what happens to objects when one scene replaces another. Health turns a
 * received message into lost hit points, and Marker counts its onDestroy calls in an int owned by
 * the test, so the result can still be read once the component is gone. A scene change asked for
 * with loadScene or loadSceneAsync lands while frames are stepped, so those tests step before
 * checking; after loadSceneNow the new objects can be looked up at once.
 */
#include "harness/TestEngine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"

#include <gtest/gtest.h>

using namespace rm;

namespace {

class Health : public Component {
public:
    void awake() override {
        // Registering in awake is early enough for the tests, which send right after addComponent
        // without stepping a frame first.
        onMessage("Damage", [this](const MessageArg& a) { hp -= a.asFloat(); });
    }
    float hp = 100.0f;
};

struct Tree {
    TestEngine t;
    GameObject *root, *mid, *leaf;
    Health *hRoot, *hMid, *hLeaf;
    Tree() {
        t.loadScene("test", [](SceneBuild&) {});
        root = t->createObject("root");
        mid = t->createObject("mid", root);
        leaf = t->createObject("leaf", mid);
        hRoot = root->addComponent<Health>();
        hMid = mid->addComponent<Health>();
        hLeaf = leaf->addComponent<Health>();
    }
};

TEST(Messages, ReachTheObjectItsParentsOrItsChildren) {
    struct Case {
        const char* how;
        float root, mid, leaf;
    };
    // Every send starts at mid, so mid loses 10 in each row; root drops to 90 only when the
    // message travels up, leaf only when it travels down.
    for (Case c : {Case{"send", 100, 90, 100}, Case{"up", 90, 90, 100}, Case{"broadcast", 100, 90, 90}}) {
        // A new tree per row, so damage from one way of sending can't leak into the next.
        Tree tr;
        std::string how = c.how;
        if (how == "send") tr.mid->sendMessage("Damage", 10.0f);
        if (how == "up") tr.mid->sendMessageUpwards("Damage", 10);  // ints read as floats
        if (how == "broadcast") tr.mid->broadcastMessage("Damage", 10.0f);
        EXPECT_EQ(tr.hRoot->hp, c.root) << how;
        EXPECT_EQ(tr.hMid->hp, c.mid) << how;
        EXPECT_EQ(tr.hLeaf->hp, c.leaf) << how;
    }
}

TEST(Messages, WithoutReceiversAreDroppedAndInactiveObjectsHearNothing) {
    Tree tr;
    // The return value counts the receivers that took the message, here none.
    EXPECT_EQ(tr.leaf->sendMessage("NobodyListens", 3), 0);
    EXPECT_EQ(tr.leaf->sendMessage("Damage"), 1);  // no argument: reads as 0
    EXPECT_EQ(tr.hLeaf->hp, 100.0f);
    tr.leaf->setActive(false);
    // Mid takes the message and the inactive leaf is skipped, so the count is 1 and mid is left
    // with 95.
    EXPECT_EQ(tr.mid->broadcastMessage("Damage", 5.0f), 1);
    EXPECT_EQ(tr.hLeaf->hp, 100.0f);
    // A disabled component still takes messages on an active object.
    tr.hMid->setEnabled(false);
    tr.mid->sendMessage("Damage", 5.0f);
    // 100 less 5 from the broadcast and 5 from the direct send.
    EXPECT_EQ(tr.hMid->hp, 90.0f);
}

TEST(Hierarchy, FindByPathAndReparentKeepingTheWorldPose) {
    Tree tr;
    tr.root->transform().setPosition({10, 0, 0});
    // The leaf's world position now rests on both ancestors, 10 on x from root and 2 on y from
    // mid, so detaching it without adjusting its local values would make it jump.
    tr.mid->transform().setLocalPosition({0, 2, 0});
    EXPECT_EQ(tr.t->find("root/mid/leaf"), tr.leaf);
    EXPECT_EQ(tr.t->find("root/nope"), nullptr);
    EXPECT_EQ(tr.leaf->path(), "root/mid/leaf");
    Vec3 before = tr.leaf->transform().position();
    tr.leaf->setParent(nullptr);
    EXPECT_EQ(tr.leaf->transform().position(), before);
    EXPECT_EQ(tr.t->find("leaf"), tr.leaf);
    tr.root->setParent(tr.leaf);  // root (and mid) now hang below leaf
    tr.leaf->setParent(tr.mid);   // would make a cycle: refused
    // The order is now leaf, root, mid, and the refused call leaves leaf at the top as it was.
    EXPECT_EQ(tr.leaf->parent(), nullptr);
}

class Marker : public Component {
public:
    explicit Marker(int* destroyed) : destroyed(destroyed) {}
    void onDestroy() override { ++*destroyed; }
    int* destroyed;
};

TEST(Scenes, ALoadKeepsTheKeptObjectsAndDestroysTheRest) {
    // Declared before the engine and so destroyed after it: an onDestroy that runs while the
    // engine is torn down still has an int to write to.
    int destroyed = 0;
    TestEngine t;
    t->scenes().registerScene(0, "Splash", [&](SceneBuild& b) {
        b.scene().createObject("local")->addComponent<Marker>(&destroyed);
        b.scene().createObject("kept")->addComponent<Marker>(&destroyed);
    });
    t->scenes().registerScene(1, "Main", [](SceneBuild& b) { b.scene().createObject("menu"); });
    t->scenes().loadSceneNow(0);
    GameObject* kept = t->find("kept");
    t->scenes().dontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed; a raw pointer to local would dangle after
    // the load and could not be tested.
    Ref<GameObject> local(t->find("local"));

    // True means the request was accepted; the switch itself happens during the step below.
    EXPECT_TRUE(t->scenes().loadScene("Main"));
    t.step();
    // Both objects carry a Marker, so 1 means local was destroyed and kept was not.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(local);
    // The same address, so the object was carried over and not built again.
    EXPECT_EQ(t->find("kept"), kept);
    EXPECT_TRUE(kept->activeInHierarchy());
    ASSERT_NE(t->find("menu"), nullptr);
    EXPECT_EQ(t->scenes().activeScene()->buildIndex(), 1);
    EXPECT_FALSE(t->scenes().loadScene("Nowhere"));
}

TEST(Scenes, ABackgroundLoadReportsHonestProgressWhileTheOldScenePlaysOn) {
    TestEngine t;
    t->scenes().registerScene(0, "Old", [](SceneBuild& b) { b.scene().createObject("old"); });
    int polls = 0;
    t->scenes().registerScene(2, "Gameplay", [&](SceneBuild& b) {
        b.step([&b] { b.scene().createObject("terrain"); });
        // Returns false on the first two polls and true on the third, which holds back the player
        // step until then.
        b.pollingStep([&polls] { return ++polls >= 3; });  // e.g. a nav mesh built off the main thread
        b.step([&b] { b.scene().createObject("player"); });
    });
    t->scenes().loadSceneNow("Old");
    auto op = t->scenes().loadSceneAsync("Gameplay");
    ASSERT_TRUE(op);
    std::vector<float> seen;
    // The limit of 20 frames makes a load that never finishes fail at the check below instead of
    // hanging the run.
    while (!op->isDone() && seen.size() < 20) {
        t.step();
        seen.push_back(op->progress());
        if (!op->isDone()) {
            // Until the load is done the old scene must stay in place and the half-built one must
            // not be visible to find.
            EXPECT_NE(t->find("old"), nullptr);
            EXPECT_EQ(t->find("player"), nullptr);
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_LT(seen.front(), 0.5f);
    EXPECT_EQ(t->find("old"), nullptr);
    EXPECT_NE(t->find("player"), nullptr);
    EXPECT_EQ(t->scenes().activeScene()->name(), "Gameplay");
}

TEST(Scenes, AnObjectQueuedForDestructionWhenItsSceneIsReplacedIsFreedOnce) {
    int destroyed = 0;
    TestEngine t;
    t.loadScene("first", [&destroyed](SceneBuild& b) { b.scene().createObject("doomed")->addComponent<Marker>(&destroyed); });
    GameObject* doomed = t->find("doomed");
    ASSERT_TRUE(doomed);
    t->destroy(doomed);
    // The component is queued as well as its object, and the scene load then removes both, so
    // three paths lead to the same Marker.
    t->destroy(doomed->getComponent<Marker>());
    t.loadScene("second", [](SceneBuild& b) { b.scene().createObject("fresh"); });
    // Further frames give any stale queue entry the chance to run, which would show up as a second
    // count.
    t.step();
    t.step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(t->find("fresh"));
}

TEST(Scenes, DelayedDestroyWaitsGameTime) {
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    Ref<GameObject> o(t->createObject("case"));
    t->destroy(o.get(), 0.5f);
    // 0.4 s falls short of the 0.5 s delay and the next 0.2 s passes it, with 0.1 s to spare on
    // both sides so frame rounding doesn't matter.
    t.stepSeconds(0.4f);
    EXPECT_TRUE(o);
    t.stepSeconds(0.2f);
    EXPECT_FALSE(o);
}

} // namespace
