#pragma once
// Turns the player: yaw on the player object, pitch on the view.
//
// Sensitivity is 0.5 + 2.5 x the stored "Sensitivity" (read at start and
// on refreshSensitivity). While look is not allowed nothing turns. In
// pointer mode the look comes from setPointerData (a drag on a panel, in
// pixels, divided by 10) instead of the input record.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace rm {

class FpsLook : public Component {
public:
    static constexpr float kPitchLimit = 80.0f;

    bool lookAllowed = true;
    bool pointerMode = false;
    float sensitivity = 1.75f;
    bool invertY = false;

    void start() override;
    void update() override;

    void refreshSensitivity();
    void setPointerData(const Vec2& pixels) { m_pointer = pixels / 10.0f; }
    // The look factor of a stored "Sensitivity" (0.2 to 1).
    static float sensitivityFor(float stored) { return 0.5f + 2.5f * stored; }
    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }
    void setAngles(float yaw, float pitch);

    void describe(Describer& d) const override;

private:
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    Vec2 m_pointer{0.0f};
    void apply();
};

} // namespace rm
