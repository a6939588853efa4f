/*
 * Works out each frame whether the player is zoomed and moves the field of view towards the
 * matching value.
 */
#include "platform/shooter/FpsAim.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponSet.h"

#include <algorithm>
#include <cmath>

namespace rm {

void FpsAim::update() {
    auto* in = gameObject().getComponent<FpsInput>();
    auto* set = gameObject().getComponent<WeaponSet>();
    const FpsWeapon* w = set ? set->currentWeapon() : nullptr;
    bool canZoom = w && w->gun().category != GunCategory::Melee && !m_reloading && set->enabled() && !set->switching();
    m_zoomed = in && in->isActiveAndEnabled() && in->zoom() && canZoom;
    // m_zoomed needs canZoom, which needs a weapon, so w is not null when its zoomFov is read.
    float target = m_zoomed ? w->gun().zoomFov : normalFov;
    float dt = engine().time().deltaTime();
    // At zoomSpeed 8 a 0.025 s frame covers a fifth of the gap; the cap at 1 keeps a frame over
    // 0.125 s from overshooting.
    m_fov += (target - m_fov) * std::min(1.0f, zoomSpeed * dt);
    if (std::abs(m_fov - target) < 0.01f) m_fov = target;
}

void FpsAim::describe(Describer& d) const {
    d.field("zoomed", m_zoomed);
    d.field("reloading", m_reloading);
    d.field("fov", m_fov);
}

} // namespace rm
