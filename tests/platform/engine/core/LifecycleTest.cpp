/*
 * Pins the order in which the engine calls a component's lifecycle methods. A recording component
 * writes each call into a journal, and the tests compare the joined journal with one expected
 * string, so a missing, extra or misplaced call fails. Most of this runs as a table of cases, each
 * acting on a fresh engine with an empty live scene. Separate tests cover spawning during an
 * update, scene building, update counts and references to destroyed objects. The journal must
 * outlive the engine, because components hold a reference to it.
 */
#include "harness/TestEngine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rm;

namespace {

// Records every lifecycle call as "name.call" into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    // Joins the lines with single spaces. An empty journal gives an empty string, which is what
    // the cases expecting no calls compare with.
    std::string joined() const {
        std::string s;
        for (auto& l : lines) s += (s.empty() ? "" : " ") + l;
        return s;
    }
    void clear() { lines.clear(); }
};

class Recorder : public Component {
public:
    // Keeps a reference to the journal but its own copy of the name.
    Recorder(Journal& j, std::string name) : j(j), name(std::move(name)) {}
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    Journal& j;
    std::string name;

private:
    // Reads the name at the time of the call, so renaming a recorder changes its later lines only.
    void log(const char* what) { j.lines.push_back(name + "." + what); }
};

// `act` drives the engine and may push "|" into the journal to mark a moment; `expected` is the
// whole journal joined, marks included.
struct Case {
    const char* what;
    std::function<void(TestEngine&, Journal&)> act;
    const char* expected;
};

class LifecycleOrder : public ::testing::TestWithParam<Case> {};

TEST_P(LifecycleOrder, CallsInOrder) {
    Journal j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    GetParam().act(t, j);
    // Compared while the engine is still alive, so calls made by its teardown never reach the
    // compared string.
    EXPECT_EQ(j.joined(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Core, LifecycleOrder,
    ::testing::Values(
        Case{"added to an active object: awake and enable at once, start before the first update",
             [](TestEngine& t, Journal& j) {
                 auto* o = t->createObject("a");
                 o->addComponent<Recorder>(j, "a");
                 // The mark shows that awake and enable came from adding the component, before any
                 // frame ran.
                 j.lines.push_back("|");
                 t.step();
             },
             "a.awake a.enable | a.start a.update a.late"},
        Case{"added to an inactive object: nothing until it is activated",
             [](TestEngine& t, Journal& j) {
                 auto* o = t->createObject("a");
                 // Must come before the component is added, since adding it to an active object
                 // would wake it at once.
                 o->setActive(false);
                 o->addComponent<Recorder>(j, "a");
                 t.step();
                 j.lines.push_back("|");
                 o->setActive(true);
                 t.step();
             },
             "| a.awake a.enable a.start a.update a.late"},
        Case{"a disabled component wakes but is neither enabled, started nor updated",
             [](TestEngine& t, Journal& j) {
                 auto* o = t->createObject("a");
                 auto* r = o->addComponent<Recorder>(j, "a");
                 // Adding the component has already woken and enabled it, so this logs a disable.
                 // The next step then adds nothing, and start waits until it is enabled again.
                 r->setEnabled(false);
                 t.step();
                 j.lines.push_back("|");
                 r->setEnabled(true);
                 t.step();
             },
             "a.awake a.enable a.disable | a.enable a.start a.update a.late"},
        Case{"deactivating a parent disables the children, reactivating enables them without a second awake",
             [](TestEngine& t, Journal& j) {
                 auto* p = t->createObject("p");
                 auto* c = t->createObject("c", p);
                 c->addComponent<Recorder>(j, "c");
                 t.step();
                 // Drops the calls of the first frame, leaving only what the parent's switch
                 // causes.
                 j.clear();
                 p->setActive(false);
                 // A frame with the parent inactive must add no update lines. No step follows the
                 // reactivation, so the enable must come from setActive itself.
                 t.step();
                 p->setActive(true);
             },
             "c.disable c.enable"},
        Case{"an inactive child stays asleep when its parent activates",
             [](TestEngine& t, Journal& j) {
                 auto* p = t->createObject("p");
                 p->setActive(false);
                 auto* c = t->createObject("c", p);
                 // The child has its own switch. Turning the parent on leaves this one off, so not
                 // even awake is called.
                 c->setActive(false);
                 c->addComponent<Recorder>(j, "c");
                 p->setActive(true);
                 t.step();
             },
             ""},
        Case{"destroy is deferred: the rest of the frame still runs, then disable and destroy",
             [](TestEngine& t, Journal& j) {
                 auto* a = t->createObject("a");
                 a->addComponent<Recorder>(j, "a");
                 auto* b = t->createObject("b");
                 b->addComponent<Recorder>(j, "b");
                 t.step();
                 j.clear();
                 // Called between frames, yet the next step still updates both objects. Only at
                 // the end of that step is `a` disabled and destroyed, and the frame after the
                 // mark has `b` alone.
                 t->destroy(a);
                 t.step();
                 j.lines.push_back("|");
                 t.step();
             },
             "a.update b.update a.late b.late a.disable a.destroy | b.update b.late"},
        Case{"destroying a parent destroys its children",
             [](TestEngine& t, Journal& j) {
                 auto* p = t->createObject("p");
                 auto* c = t->createObject("c", p);
                 c->addComponent<Recorder>(j, "c");
                 // The child has not started yet when its parent is destroyed, but it still gets
                 // its one full frame, start included, before it goes.
                 t->destroy(p);
                 t.step();
             },
             "c.awake c.enable c.start c.update c.late c.disable c.destroy"},
        Case{"a component that was never awake gets no destroy call",
             [](TestEngine& t, Journal& j) {
                 auto* o = t->createObject("a");
                 o->setActive(false);
                 o->addComponent<Recorder>(j, "a");
                 // The object was never active, so awake never ran, and neither disable nor
                 // destroy may follow.
                 t->destroy(o);
                 t.step();
             },
             ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// Spawns a recorder during its own update, once.
class Spawner : public Component {
public:
    explicit Spawner(Journal& j) : j(j) {}
    void update() override {
        j.lines.push_back("spawner.update");
        // Without this flag a new child would appear in every frame.
        if (!spawned) {
            spawned = true;
            // The new object is active, so awake and enable run inside this call, in the middle of
            // the spawner's update.
            engine().createObject("child")->addComponent<Recorder>(j, "n");
        }
    }
    Journal& j;
    bool spawned = false;
};

TEST(Lifecycle, ObjectsCreatedDuringUpdateFirstUpdateNextFrame) {
    Journal j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    t->createObject("s")->addComponent<Spawner>(j);
    t.step();
    // The child woke during the frame but has no start, update or late call in it.
    EXPECT_EQ(j.joined(), "spawner.update n.awake n.enable");
    j.clear();
    t.step();
    // Start runs ahead of the frame's updates, so the child's start comes even before the
    // spawner's update.
    EXPECT_EQ(j.joined(), "n.start spawner.update n.update n.late");
}

TEST(Lifecycle, SceneBuiltObjectsWakeTogetherWhenTheSceneGoesLive) {
    Journal j;
    TestEngine t;
    Recorder* r = nullptr;
    t.loadScene("test", [&](SceneBuild& b) {
        auto* o = b.scene().createObject("a");
        r = o->addComponent<Recorder>(j, "a");
        // Fields set after adding are seen by awake, as in a loaded level.
        r->name = "configured";
        j.lines.push_back("built");
    });
    // "built" comes first although the component was added before it: nothing wakes while the
    // scene is being built.
    EXPECT_EQ(j.joined(), "built configured.awake configured.enable");
}

class Counter : public Component {
public:
    void update() override { ++updates; }
    int updates = 0;
};

// Overrides nothing; it sits beside the counter to show that such a component does not disturb the
// updates of others.
class Idle : public Component {};

TEST(Lifecycle, ComponentsWithoutUpdateLeaveTheListAndInactiveOnesAreSkipped) {
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    auto* o = t->createObject("a");
    auto* c = o->addComponent<Counter>();
    o->addComponent<Idle>();
    t.stepFrames(3);
    EXPECT_EQ(c->updates, 3);
    o->setActive(false);
    t.stepFrames(2);
    EXPECT_EQ(c->updates, 3);
    o->setActive(true);
    // The object is active again but the component is now disabled, so the count stays at 3: an
    // update needs both switches on.
    c->setEnabled(false);
    t.step();
    EXPECT_EQ(c->updates, 3);
}

TEST(Lifecycle, RefReadsNullAfterTheFrameOfDestroy) {
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    auto* o = t->createObject("a");
    Ref<GameObject> ref(o);
    Ref<Counter> cref(o->addComponent<Counter>());
    t->destroy(o);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    t.step();
    // Both references turn null after one step, the component's too, though only its object was
    // destroyed.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Journal j;  // outlives the engine, whose teardown still reports
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    auto* o = t->createObject("a");
    auto* r = o->addComponent<Recorder>(j, "r");
    auto* c = o->addComponent<Counter>();
    t.step();
    j.clear();
    t->destroy(r);
    t.step();
    // The destroyed recorder can no longer be found, while the counter is still the same instance
    // on the same object. `r` itself must not be used after the step.
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(o->getComponent<Counter>(), c);
    EXPECT_EQ(j.joined(), "r.update r.late r.disable r.destroy");
}

} // namespace
