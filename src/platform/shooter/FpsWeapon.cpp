/*
 * Keeps one gun's rounds, fire timer and reload state, and turns a shot into rays for the hit
 * handler. The clip and reserve stay at zero until configure fills them. The shot that empties the
 * clip starts the reload, a sequence that moves the rounds over after its wait. While it runs, the
 * reload flag blocks firing and is mirrored to the aim component.
 */
#include "platform/shooter/FpsWeapon.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/ShooterSounds.h"
#include "platform/shooter/WeaponHitHandler.h"

#include <algorithm>
#include <cmath>

namespace rm {

void FpsWeapon::configure(const GunSpec& gun) {
    m_spec = gun;
    m_clip = gun.clip;
    m_reserve = gun.reserve;
}

void FpsWeapon::awake() {
    onMessage("pickAmmo", [this](const MessageArg& a) { addAmmo(a.asInt()); });
}

void FpsWeapon::update() {
    if (!m_reloadAfterPickup) return;
    m_reloadAfterPickup = false;
    if (m_clip <= 0) startReload();
}

void FpsWeapon::onDisable() {
    // Putting the weapon away calls the reload off; the rounds stay where they were.
    if (m_reloading) {
        m_reloading = false;
        setAimReload(false);
    }
}

bool FpsWeapon::ready() const {
    if (m_reloading) return false;
    if (!isMelee() && m_clip <= 0) return false;
    // The small tolerance absorbs rounding in summed times, so a shot due at 0.3 s is not held
    // back a frame when the clock reads 0.2999999.
    return engine().time().time() + 1e-6 >= m_nextFire;
}

bool FpsWeapon::tryFire(const Vec3& origin, const Vec3& forward, bool zoomed, WeaponHitHandler* hits) {
    if (!ready()) {
        // The attempt to reload is part of the condition, so the click is reached only when no
        // reload could begin.
        if (!isMelee() && !m_reloading && m_clip <= 0 && !startReload() && engine().time().time() >= m_nextFire) {
            // Nothing left at all: the empty click, at the fire rate.
            ShooterSounds::flat(engine(), "dry_fire", 0.6f);
            m_nextFire = engine().time().time() + m_spec.fireInterval;
        }
        return false;
    }
    m_nextFire = engine().time().time() + m_spec.fireInterval;
    if (!isMelee()) --m_clip;
    ++m_shots;
    ShooterSounds::flat(engine(), m_spec.fireSound);
    Vec3 f = glm::normalize(forward);
    // Near vertical the cross product with up shrinks towards zero and cannot be normalized
    // reliably, so a fixed side axis is used.
    Vec3 side = std::abs(f.y) > 0.99f ? kRight : glm::normalize(glm::cross(kUp, f));
    Vec3 up = glm::cross(f, side);
    float spread = zoomed ? m_spec.spreadAimed : m_spec.spread;
    Random& rng = engine().random();
    for (int i = 0; i < m_spec.pellets; ++i) {
        Vec3 dir = f;
        if (spread > 0.0f) {
            float x, y;
            rng.insideUnitCircle(x, y);
            // The tangent turns the spread angle into an offset at distance 1: at 45 degrees t is
            // 1, so a sample on the circle's rim leans 45 degrees.
            float t = std::tan(glm::radians(spread));
            dir = glm::normalize(f + side * (x * t) + up * (y * t));
        }
        if (hits) hits->fireRay(origin, dir, m_spec.range, m_spec.damage, m_spec.force);
    }
    if (!isMelee() && m_clip <= 0) startReload();
    return true;
}

bool FpsWeapon::startReload() {
    if (isMelee() || m_reloading || m_clip >= m_spec.clip || m_reserve <= 0) return false;
    if (!gameObject().activeInHierarchy()) return false;
    m_reloading = true;
    setAimReload(true);
    ShooterSounds::flat(engine(), m_spec.reloadSound, 0.8f);
    m_reloadSeq = startSequence(reloadSequence(*this));
    return true;
}

Sequence FpsWeapon::reloadSequence(FpsWeapon& w) {
    co_await waitSeconds(w.m_spec.reloadTime);
    // Worked out after the wait, so rounds picked up meanwhile count. With a clip of 6 holding 2
    // and a reserve of 3, take is min(4, 3) = 3, leaving 5 and 0.
    int take = std::min(w.m_spec.clip - w.m_clip, w.m_reserve);
    w.m_clip += take;
    w.m_reserve -= take;
    w.m_reloading = false;
    w.setAimReload(false);
}

void FpsWeapon::setAimReload(bool on) {
    if (!attached()) return;
    if (auto* aim = gameObject().getComponentInParent<FpsAim>()) aim->setReloadInProgress(on);
}

void FpsWeapon::addAmmo(int rounds) {
    if (rounds <= 0) return;
    m_reserve += rounds;
    if (m_clip <= 0 && !isMelee()) m_reloadAfterPickup = true;
}

void FpsWeapon::describe(Describer& d) const {
    d.field("name", m_spec.name);
    d.field("slot", slot);
    d.field("clip", m_clip);
    d.field("reserve", m_reserve);
    d.field("reloading", m_reloading);
}

} // namespace rm
