#pragma once
// The framework input record: what the player wants this frame.
//
// The fields are written by whoever drives the player: the on-screen touch
// bridge, scripts, tests. Each frame the record also reads the engine's
// named axes and buttons (keyboard, mouse, gamepad) when an InputSystem is
// present, and the framework reads the two merged: a device held down or a
// field set both count, and device movement adds to the field's. So a
// touch bridge and a keyboard can drive the same player without one
// clearing the other.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace rm {

class FpsInput : public Component {
public:
    // Written by the bridge (held until changed).
    float moveX = 0.0f, moveY = 0.0f;
    float lookX = 0.0f, lookY = 0.0f;
    bool fireHold = false;
    bool zoomHold = false;
    bool sprintHold = false;
    bool crouchHold = false;
    bool jumpPress = false;
    bool reloadPress = false;
    bool grenadeHold = false;
    bool selectGrenadePress = false;
    // The use action (pick up what the player looks at).
    bool usePress = false;
    // Read the named inputs each frame.
    bool readDevices = true;

    void update() override;
    void onDisable() override;

    // Merged with this frame's device state.
    Vec2 move() const;
    Vec2 look() const { return {lookX + m_dev.lookX, lookY + m_dev.lookY}; }
    bool fire() const { return fireHold || m_dev.fire; }
    bool zoom() const { return zoomHold != m_dev.zoom; }  // a held aim button flips the toggle's state
    bool sprint() const { return sprintHold || m_dev.sprint; }
    bool crouch() const { return crouchHold || m_dev.crouch; }
    bool jump() const { return jumpPress || m_dev.jump; }
    bool reload() const { return reloadPress || m_dev.reload; }
    bool grenade() const { return grenadeHold || m_dev.grenade; }
    bool selectGrenade() const { return selectGrenadePress || m_dev.selectGrenade; }
    // Desktop only: next weapon of the set's cycle, a quick melee strike.
    bool switchWeapon() const { return m_dev.switchWeapon; }
    bool melee() const { return m_dev.melee; }
    bool use() const { return usePress || m_dev.use; }

    // Everything back to rest (death, disable).
    void clear();

    void describe(Describer& d) const override;

private:
    struct Devices {
        float moveX = 0, moveY = 0, lookX = 0, lookY = 0;
        bool fire = false, zoom = false, sprint = false, crouch = false, jump = false, reload = false,
             grenade = false, selectGrenade = false, switchWeapon = false, melee = false, use = false;
    } m_dev;
};

} // namespace rm
