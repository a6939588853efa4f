// Touches from fingers and from the free mouse pointer.
#include "platform/engine/input/InputSystem.h"

#include <gtest/gtest.h>

namespace rm {
namespace {

// Puts fingers and a mouse pointer through their phases and checks the touch list that each
// beginFrame produces. A touch shows one phase per frame: Began, then Moved or Stationary, then
// Ended or Canceled for one frame before it leaves the list. Tests therefore step a frame between
// events, except where several events in one frame are the point. Times follow from the 0.02 s
// step.
constexpr float kDt = 0.02f;

// Searches by id, since the place of a finger in the list is not something the tests rely on.
// Returns null when that finger is absent. The tests look it up afresh after each beginFrame
// instead of keeping the pointer.
const Touch* finger(const InputSystem& in, int id) {
    for (const auto& t : in.touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

TEST(Touches, PhasesPositionsAndDeltaTimeAcrossFrames) {
    InputSystem in;
    in.beginFrame(kDt);
    in.touch(0, TouchPhase::Began, 100.0f, 200.0f);
    in.beginFrame(kDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(0).position, glm::vec2(100.0f, 200.0f));
    EXPECT_EQ(in.getTouch(0).tapCount, 1);

    in.touch(0, TouchPhase::Moved, 110.0f, 195.0f);
    in.beginFrame(kDt);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(0).deltaPosition, glm::vec2(10.0f, -5.0f));
    EXPECT_NEAR(in.getTouch(0).deltaTime, kDt, 1e-6f);

    // Resting: stationary, and the rest counts into the next move's time.
    for (int i = 0; i < 3; ++i) {
        in.beginFrame(kDt);
        EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
        EXPECT_EQ(in.getTouch(0).deltaPosition, glm::vec2(0.0f));
    }
    in.touch(0, TouchPhase::Moved, 120.0f, 195.0f);
    in.beginFrame(kDt);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    // Three resting frames plus the frame of the move: 4 x 0.02 = 0.08 s.
    EXPECT_NEAR(in.getTouch(0).deltaTime, 4 * kDt, 1e-5f);

    in.touch(0, TouchPhase::Ended, 121.0f, 195.0f);
    in.beginFrame(kDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    // The Ended event brings its own position, and the last step still counts: 121 - 120 = 1.
    EXPECT_EQ(in.getTouch(0).deltaPosition, glm::vec2(1.0f, 0.0f));
    // The finished touch was visible for one snapshot, so the next one drops it.
    in.beginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Touches, ATapBetweenTwoFramesShowsBeganThenEnded) {
    InputSystem in;
    in.touch(4, TouchPhase::Began, 10.0f, 10.0f);
    in.touch(4, TouchPhase::Moved, 12.0f, 10.0f);
    in.touch(4, TouchPhase::Ended, 12.0f, 10.0f);
    in.beginFrame(kDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    // The move to 12 arrived in the same frame but is not shown yet; a Began frame keeps the point
    // where the finger landed.
    EXPECT_EQ(in.getTouch(0).position, glm::vec2(10.0f, 10.0f));
    // No new event is sent. The release was held over from the last frame, because one snapshot
    // can show only one phase.
    in.beginFrame(kDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.getTouch(0).position, glm::vec2(12.0f, 10.0f));
    in.beginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Touches, SecondQuickTapNearbyCountsTwo) {
    InputSystem in;
    in.touch(0, TouchPhase::Began, 50.0f, 50.0f);
    in.beginFrame(kDt);
    in.touch(0, TouchPhase::Ended, 50.0f, 50.0f);
    in.beginFrame(kDt);
    // Lands 5 px and 2 px from the first tap, two frames or 0.04 s after it began, which is near
    // and soon enough to count as a second tap.
    in.touch(0, TouchPhase::Began, 55.0f, 52.0f);
    in.beginFrame(kDt);
    EXPECT_EQ(in.getTouch(0).tapCount, 2);
    in.touch(0, TouchPhase::Ended, 55.0f, 52.0f);
    for (int i = 0; i < 40; ++i) in.beginFrame(kDt);  // 0.8 s later
    in.touch(0, TouchPhase::Began, 55.0f, 52.0f);
    in.beginFrame(kDt);
    // The same spot as before, so it is the 0.8 s wait alone that starts the count again at 1.
    EXPECT_EQ(in.getTouch(0).tapCount, 1);
}

TEST(Touches, TwoFingersKeepTheirOwnPhases) {
    InputSystem in;
    in.touch(0, TouchPhase::Began, 10.0f, 10.0f);
    in.beginFrame(kDt);
    in.touch(1, TouchPhase::Began, 300.0f, 10.0f);
    // Finger 1 lands before finger 0 moves, yet both events belong to one frame and each must
    // reach its own finger.
    in.touch(0, TouchPhase::Moved, 20.0f, 10.0f);
    in.beginFrame(kDt);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(finger(in, 0)->phase, TouchPhase::Moved);
    EXPECT_EQ(finger(in, 1)->phase, TouchPhase::Began);
    // Moves of a finger that is not down are dropped.
    in.touch(7, TouchPhase::Moved, 1.0f, 1.0f);
    in.beginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 2);
}

TEST(Touches, MouseIsAFingerOnlyWhileThePointerIsFree) {
    InputSystem in;
    // The position is set before the button goes down, so the touch begins where the pointer is.
    in.mousePosition(40.0f, 60.0f);
    in.mouseButtonDown(MouseButton::Left);
    in.beginFrame(kDt);
    const Touch* m = finger(in, Touch::kMouseFingerId);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->phase, TouchPhase::Began);
    EXPECT_EQ(m->position, glm::vec2(40.0f, 60.0f));
    EXPECT_FALSE(in.getButton("Fire1")) << "a free pointer feeds no bindings";

    in.mousePosition(45.0f, 60.0f);
    in.beginFrame(kDt);
    EXPECT_EQ(finger(in, Touch::kMouseFingerId)->phase, TouchPhase::Moved);
    EXPECT_EQ(finger(in, Touch::kMouseFingerId)->deltaPosition, glm::vec2(5.0f, 0.0f));

    // Capturing the pointer mid-drag cancels the mouse finger.
    in.setCursorCaptured(true);
    // This answer changes as soon as capture is set, while the touch list waits for the next
    // beginFrame.
    EXPECT_FALSE(in.mouseFeedsTouches());
    in.beginFrame(kDt);
    EXPECT_EQ(finger(in, Touch::kMouseFingerId)->phase, TouchPhase::Canceled);
    // The mouse finger was already canceled, so this release must not bring it back as an Ended
    // touch.
    in.mouseButtonUp(MouseButton::Left);
    in.beginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);

    in.mouseButtonDown(MouseButton::Left);
    in.beginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0) << "captured: clicks are shots, not fingers";
    EXPECT_TRUE(in.getButton("Fire1"));
    in.mouseButtonUp(MouseButton::Left);

    in.setCursorCaptured(false);
    // Both the release above and this press come before one snapshot, on either side of the
    // capture change. The press made with the pointer free starts a new mouse finger.
    in.mouseButtonDown(MouseButton::Left);
    in.beginFrame(kDt);
    EXPECT_NE(finger(in, Touch::kMouseFingerId), nullptr);
}

// Capture turns off only the finger made from the mouse; touches from a real screen still come
// through.
TEST(Touches, RealFingersWorkWhileCaptured) {
    InputSystem in;
    in.setCursorCaptured(true);
    in.touch(0, TouchPhase::Began, 1.0f, 2.0f);
    in.beginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 1);
}

} // namespace
} // namespace rm
