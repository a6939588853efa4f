#pragma once
// One finger on the screen as the game sees it during a frame.
//
// Phases follow a finger from Began through Moved / Stationary to Ended or
// Canceled; each phase holds for exactly one frame except Moved and
// Stationary, which are re-decided every frame. A finger that goes down and
// up between two frames still shows Began, then Ended on the next frame.
// Positions are window pixels with y down. deltaTime is the time since the
// finger last changed (began or moved), so a finger that rests and then
// moves reports the whole rest in it.

#include <glm/vec2.hpp>

namespace rm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // The mouse acting as a finger (pointer not captured) is always this id;
    // real fingers get small ids from 0, the lowest free one first.
    static constexpr int kMouseFingerId = -1;

    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    float deltaTime = 0.0f;
    int tapCount = 1;
};

} // namespace rm
