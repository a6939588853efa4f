#pragma once
// Walks, runs, crouches and jumps the player from the input record. Move
// values run -2..2 (the touch joystick doubles its axes); 1 is a walk.
// Without a character controller the player glides on the height it
// started at.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace rm {

class FpsMotor : public Component {
public:
    float walkSpeed = 3.0f;     // m/s at move 1
    float sprintSpeed = 6.5f;
    float crouchSpeed = 1.5f;
    float jumpSpeed = 5.0f;
    float gravity = 20.0f;
    float crouchViewHeight = 0.9f;

    void start() override;
    void update() override;
    void onDisable() override;

    bool grounded() const { return m_grounded; }
    bool crouching() const { return m_crouching; }
    Vec3 velocity() const { return m_velocity; }

    void describe(Describer& d) const override;

private:
    Vec3 m_velocity{0.0f};
    float m_groundY = 0.0f;
    bool m_grounded = true;
    bool m_crouching = false;
};

} // namespace rm
