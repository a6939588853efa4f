#pragma once
// The weapon kit's vertical look on the recoil camera: the "Mouse Y" axis
// turns the pitch within its limits, and a kick ("dorecoil", or recoil()
// from a weapon) lifts a pitch offset that sinks back at `recoverySpeed`
// after `recoveryDelay`. The body turns about the vertical axis elsewhere
// (the player's rotate component); this only tilts.

#include "platform/engine/core/Component.h"

namespace rm {

class KitCameraRotator : public Component {
public:
    float sensitivityY = 2.0f;
    float aimSensitivityY = 1.0f;
    float minimumY = -70.0f;
    float maximumY = 70.0f;
    float rotationY = 0.0f;     // look pitch, degrees up
    float pitchOffset = 0.0f;   // recoil pitch, degrees up
    float maxOffset = 25.0f;
    float recoverySpeed = 12.0f;  // degrees per second
    float recoveryDelay = 0.08f;
    bool stop = false;          // look paused (pointer released)

    void awake() override;
    void update() override;
    void describe(Describer& d) const override;

    // A weapon's kick: `amount` x frame time x 20 degrees of pitch.
    void recoil(float amount);
    float pitch() const { return rotationY + pitchOffset; }

private:
    float m_sinceKick = 1.0e9f;
};

} // namespace rm
