/*
 * Counts the player's colliders in the rack's trigger and, while the count is above zero, shows
 * the panel and lets "Use" step through the kit's guns. Entering and every take() run restock(),
 * which acts on the gun in hand at that moment. With no selector, the panel stays hidden and
 * nothing is handed out.
 */
#include "game/scenes/GunRack.h"

#include "game/player/playercontroller.h"
#include "platform/engine/core/Contact.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/weaponkit/KitWeaponSelector.h"

void GunRack::onTriggerEnter(const rm::Contact& c) {
    if (c.other && c.other->getComponent<playercontroller>()) {
        ++m_present;
        restock();
    }
}

// The test for a positive count keeps an unmatched exit from taking it below zero.
void GunRack::onTriggerExit(const rm::Contact& c) {
    if (c.other && c.other->getComponent<playercontroller>() && m_present > 0) --m_present;
}

void GunRack::restock() {
    rm::KitWeaponSelector* s = selector.get();
    if (!s) return;
    s->grenades = grenadeStock;
    const int slot = s->currentSlot();
    if (slot < 0 || slot >= int(fullReserve.size()) || s->ammoTable().empty()) return;
    // With a full reserve of 30 and 12 left, 18 are asked for; a surplus is left alone.
    if (const int missing = fullReserve[size_t(slot)] - s->ammo(slot); missing > 0) s->pickAmmo(missing);
}

bool GunRack::take(int slot) {
    rm::KitWeaponSelector* s = selector.get();
    if (!s) return false;
    // Before the switch, so it fills the gun still in hand, even when the change is then refused.
    restock();
    if (slot == s->currentSlot()) return true;
    if (!s->selectWeapon(slot)) return false;
    ++m_taken;
    return true;
}

void GunRack::update() {
    rm::KitWeaponSelector* s = selector.get();
    const bool here = playerAtRack() && s;
    if (rm::GameObject* p = panel.get(); p && p->activeSelf() != here) p->setActive(here);
    if (!here) return;
    const int n = int(s->weapons.size());
    // n > 0 also guards the modulo; with three guns, slot 2 wraps to 0.
    if (auto* in = engine().service<rm::InputSystem>(); in && in->getButtonDown("Use") && n > 0)
        take((s->currentSlot() + 1) % n);
    if (rm::Text* t = prompt.get()) {
        const int next = n > 0 ? (s->currentSlot() + 1) % n : 0;
        const std::string name = next < int(gunNames.size()) ? gunNames[size_t(next)] : "the next gun";
        t->text = "E / right stick: take the " + name + "   -   dynamite " + std::to_string(s->grenades);
    }
}

void GunRack::describe(rm::Describer& d) const {
    d.field("playerAtRack", playerAtRack());
    d.field("taken", m_taken);
}
