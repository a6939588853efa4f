// The input system inside the real frame loop.
#include "harness/TestEngine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/input/InputSystem.h"

#include <gtest/gtest.h>

namespace rm {
namespace {

// Records what update saw, to show states hold still through a frame.
class JumpWatcher : public Component {
public:
    int downs = 0;
    bool heldInUpdate = false;
    void update() override {
        auto* in = engine().service<InputSystem>();
        if (!in) return;
        downs += in->getButtonDown("Jump");
        heldInUpdate = in->getButton("Jump");
    }
};

TEST(InputEngine, SnapshotAtFrameBeginIsWhatComponentsRead) {
    TestEngine te;
    InputSystem input;
    input.attach(te.engine());
    EXPECT_EQ(te->service<InputSystem>(), &input);

    auto* go = te->createObject("watcher");
    auto* w = go->addComponent<JumpWatcher>();
    te.step();
    input.keyDown(Key::Space);
    EXPECT_FALSE(w->heldInUpdate);
    te.step();
    EXPECT_EQ(w->downs, 1);
    EXPECT_TRUE(w->heldInUpdate);
    te.stepFrames(3);
    EXPECT_EQ(w->downs, 1) << "one press, one down";

    // Smoothing runs on unscaled time: a paused game still ramps menus.
    te->time().setTimeScale(0.0f);
    input.keyDown(Key::D);
    te.stepFrames(3);
    EXPECT_GT(input.getAxis("Horizontal"), 0.0f);

    input.detach(te.engine());
    EXPECT_EQ(te->service<InputSystem>(), nullptr);
}

} // namespace
} // namespace rm
