/*
 * Records the order in which the engine calls its systems and components over two frames. A system
 * and a component append a word to one shared list from each callback, and the test compares the
 * whole list at the end. Two frames are needed because a new object gets its start in the first
 * and its fixed update only from the second.
 */
#include "harness/TestEngine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

using namespace rm;

namespace {

std::vector<std::string> g_order;

class OrderSystem : public EngineSystem {
public:
    void onFrameBegin(Engine&) override { g_order.push_back("input"); }
    void onFixedStep(Engine&, float) override { g_order.push_back("physics"); }
    void onAfterFixedStep(Engine&) override { g_order.push_back("events"); }
    void onUi(Engine&) override { g_order.push_back("ui"); }
    void onRender(Engine&) override { g_order.push_back("render"); }
    void onAudio(Engine&) override { g_order.push_back("audio"); }
};

class OrderComponent : public Component {
public:
    void start() override {
        g_order.push_back("start");
        // A zero delay does not run at once: the callback comes after update and before late
        // update of the same frame.
        invoke("call", 0.0f, [] { g_order.push_back("delayed"); });
        // The lambda captures nothing, so the sequence can outlive the temporary it was called
        // from.
        startSequence([]() -> Sequence {
            co_await nextFrame();
            g_order.push_back("sequence");
        }());
    }
    void fixedUpdate() override { g_order.push_back("fixed"); }
    void update() override { g_order.push_back("update"); }
    void lateUpdate() override { g_order.push_back("late"); }
    void onDestroy() override { g_order.push_back("destroyed"); }
};

TEST(FrameLoop, RunsEveryPhaseInItsNumberedOrder) {
    g_order.clear();
    OrderSystem system;
    TestEngine t;
    t->addSystem(&system);
    t.loadScene("test", [](SceneBuild&) {});
    auto* o = t->createObject("o");
    o->addComponent<OrderComponent>();
    t.step();
    // Destruction is deferred: the object still gets its full second frame and is destroyed after
    // late update, before the UI phase.
    t->destroy(o);
    t.step();
    t->removeSystem(&system);
    EXPECT_EQ(g_order, (std::vector<std::string>{
                           // first frame: not started yet, so no fixed update
                           "input", "physics", "events", "start", "update", "delayed", "late", "ui", "render", "audio",
                           "input", "fixed", "physics", "events", "update", "sequence", "late", "destroyed", "ui",
                           "render", "audio"}));
}

} // namespace
