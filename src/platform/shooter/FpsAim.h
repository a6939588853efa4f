#pragma once
// Aiming down the sights: the zoom state from the input record, the field
// of view easing toward the current weapon's zoom, and the flag that a
// reload is in progress (no zoom meanwhile; the touch bridge asks it too).

#include "platform/engine/core/Component.h"

namespace rm {

class FpsAim : public Component {
public:
    float normalFov = 65.0f;
    float zoomSpeed = 8.0f;

    void update() override;

    bool zoomed() const { return m_zoomed; }
    bool reloadInProgress() const { return m_reloading; }
    void setReloadInProgress(bool on) { m_reloading = on; }
    float fieldOfView() const { return m_fov; }

    void describe(Describer& d) const override;

private:
    bool m_zoomed = false;
    bool m_reloading = false;
    float m_fov = 65.0f;
};

} // namespace rm
