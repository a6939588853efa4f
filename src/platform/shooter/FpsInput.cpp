/*
 * Polls the named axes and buttons into a per-frame device record, which the accessors merge with
 * the fields others write. The two stay separate, so polling never overwrites a written field.
 * Disabling the component clears both.
 */
#include "platform/shooter/FpsInput.h"

#include "platform/engine/core/Describer.h"
#include "platform/shooter/DeviceInput.h"

#include <algorithm>

namespace rm {

void FpsInput::update() {
    // Emptied before the early returns, so a key held last frame does not stay down once devices
    // are off or absent.
    m_dev = Devices{};
    if (!readDevices) return;
    DeviceInput dev(engine());
    if (!dev.present()) return;
    m_dev.moveX = dev.axis("Horizontal");
    m_dev.moveY = dev.axis("Vertical");
    m_dev.lookX = dev.axis("Mouse X");
    m_dev.lookY = dev.axis("Mouse Y");
    m_dev.fire = dev.button("Fire1");
    m_dev.zoom = dev.button("Aim");
    m_dev.sprint = dev.button("Sprint");
    m_dev.crouch = dev.button("Crouch");
    m_dev.jump = dev.buttonDown("Jump");
    m_dev.reload = dev.buttonDown("Reload");
    m_dev.grenade = dev.button("ThrowGrenade");
    m_dev.switchWeapon = dev.buttonDown("SwitchWeapon");
    m_dev.melee = dev.buttonDown("Melee");
    m_dev.use = dev.buttonDown("Use");
}

void FpsInput::onDisable() { clear(); }

Vec2 FpsInput::move() const {
    // The sum is clamped, not each source: a field of 1.5 plus a device axis of 1 gives 2.
    return {std::clamp(moveX + m_dev.moveX, -2.0f, 2.0f), std::clamp(moveY + m_dev.moveY, -2.0f, 2.0f)};
}

void FpsInput::clear() {
    moveX = moveY = lookX = lookY = 0.0f;
    fireHold = zoomHold = sprintHold = crouchHold = jumpPress = reloadPress = grenadeHold = selectGrenadePress = usePress = false;
    m_dev = Devices{};
}

void FpsInput::describe(Describer& d) const {
    d.field("moveX", move().x);
    d.field("moveY", move().y);
    d.field("fire", fire());
    d.field("zoom", zoom());
}

} // namespace rm
