/*
 * Tracks which weapon slot is in hand, changes it in two steps and keeps the reserve ammo per
 * slot. selectWeapon() records the pending slot and sends the old weapon its retract message;
 * finishSwitch(), run after switchTime, swaps the models and makes the pending slot current. Until
 * then m_current, and so the ammo calls, still mean the old weapon. update() follows the hide
 * flag, reads the switch button and refreshes the readout.
 */
#include "platform/weaponkit/KitWeaponSelector.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Text.h"

namespace rm {

void KitWeaponSelector::awake() {
    // The slot in hand is known from the start, so a gun readied before our own start books its reserve there.
    if (!weapons.empty()) m_current = (startWeapon >= 0 && startWeapon < int(weapons.size())) ? startWeapon : 0;
    onMessage("pickAmmo", [this](const MessageArg& a) { pickAmmo(a.asInt()); });
}

void KitWeaponSelector::start() {
    if (weapons.empty()) return;
    // Covers a weapon list that was still empty in awake().
    if (m_current < 0) m_current = (startWeapon >= 0 && startWeapon < int(weapons.size())) ? startWeapon : 0;
    for (int i = 0; i < int(weapons.size()); ++i) activate(i, i == m_current);
}

GameObject* KitWeaponSelector::currentWeapon() const {
    if (m_current < 0 || m_current >= int(weapons.size())) return nullptr;
    return weapons[size_t(m_current)].get();
}

void KitWeaponSelector::activate(int slot, bool on) {
    if (slot < 0 || slot >= int(weapons.size())) return;
    if (GameObject* w = weapons[size_t(slot)].get()) w->setActive(on);
}

bool KitWeaponSelector::selectWeapon(int slot) {
    if (!canSwitch || switching() || m_hidden) return false;
    if (slot < 0 || slot >= int(weapons.size()) || slot == m_current || !weapons[size_t(slot)]) return false;
    m_pending = slot;
    if (GameObject* w = currentWeapon()) w->sendMessage("doRetract");
    invoke("finishSwitch", switchTime, [this] { finishSwitch(); });
    return true;
}

bool KitWeaponSelector::nextWeapon() {
    const int n = int(weapons.size());
    // Tries the slots after the current one, wrapping round: from slot 2 of 3 it looks at 0, then
    // 1. Empty slots are passed over, and k stops short of n so the current slot is not tried.
    for (int k = 1; k < n; ++k) {
        int slot = (m_current + k) % n;
        if (weapons[size_t(slot)]) return selectWeapon(slot);
    }
    return false;
}

void KitWeaponSelector::finishSwitch() {
    if (m_pending < 0) return;
    // The old model goes off while m_current still names it.
    activate(m_current, false);
    m_current = m_pending;
    m_pending = -1;
    activate(m_current, true);
    if (GameObject* w = currentWeapon()) w->sendMessage("doNormal");
}

void KitWeaponSelector::addAmmo(int amount) {
    // The table is sized once, with at least one entry, so ammo can be booked before there are any
    // weapons.
    if (m_ammo.empty()) m_ammo.assign(weapons.empty() ? 1 : weapons.size(), 0);
    if (m_current >= 0 && m_current < int(m_ammo.size())) m_ammo[size_t(m_current)] += amount;
    else if (m_current < 0) m_ammo[0] += amount;
}

void KitWeaponSelector::setAmmo(int amount) {
    if (m_ammo.empty()) m_ammo.assign(weapons.empty() ? 1 : weapons.size(), 0);
    const int slot = m_current < 0 ? 0 : m_current;
    if (slot < int(m_ammo.size())) m_ammo[size_t(slot)] = amount;
}

int KitWeaponSelector::ammo(int slot) const {
    // With no slot in hand, reads entry 0, where addAmmo() and setAmmo() book in that state.
    if (m_current < 0 && slot < 0) slot = 0;
    return slot >= 0 && slot < int(m_ammo.size()) ? m_ammo[size_t(slot)] : 0;
}

void KitWeaponSelector::pickAmmo(int amount) {
    if (amount <= 0) return;
    addAmmo(amount);
    // The weapon hears the new total, not the amount: 10 picked up on 20 sends 30.
    if (GameObject* w = currentWeapon()) w->sendMessage("pickAmmo", currentAmmo());
}

void KitWeaponSelector::showCrosshair(bool on) {
    if (GameObject* c = crosshair.get(); c && c->activeSelf() != on) c->setActive(on);
}

bool KitWeaponSelector::crosshairShown() const {
    GameObject* c = crosshair.get();
    return c && c->activeSelf();
}

std::string KitWeaponSelector::readoutText() const {
    if (!displayedRounds) return {};
    return std::to_string(displayedClip) + "/" + std::to_string(currentAmmo());
}

void KitWeaponSelector::update() {
    // The body's hide flag: away on the ladder, readied again off it.
    if (hideWeapons != m_hidden) {
        // Acts only when the flag changes, so doNormal is sent once per return, not each frame.
        m_hidden = hideWeapons;
        activate(m_current, !m_hidden);
        if (!m_hidden)
            if (GameObject* w = currentWeapon()) w->sendMessage("doNormal");
    }
    // A paused game ignores the button, while the hide flag and readout are still handled.
    if (auto* in = engine().service<InputSystem>();
        in && engine().time().timeScale() > 0.0f && in->getButtonDown("SwitchWeapon"))
        nextWeapon();
    if (Text* t = readout.get()) t->text = readoutText();
}

void KitWeaponSelector::describe(Describer& d) const {
    d.field("slot", m_current);
    d.field("canSwitch", canSwitch);
    d.field("hideWeapons", hideWeapons);
    d.field("grenades", grenades);
    d.field("clip", displayedClip);
    d.field("reserve", currentAmmo());
    d.field("readout", readoutText());
}

} // namespace rm
