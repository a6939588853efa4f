/*
 * Translates the stored shop selection into weapon set slots and equips the primary through a
 * start rule. installLoadoutHook must run before a weapon set starts for the rule to apply to it.
 */
#include "game/player/WeaponSlots.h"

#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponSet.h"

#include <string>

int WeaponSlots::storedPrimary() { return primary(PrefsManager::getSelectedGun()); }
int WeaponSlots::storedSecondary() { return secondary(PrefsManager::getSelectedSecondary()); }

void WeaponSlots::weaponSetStart(rm::WeaponSet& set) {
    // A stored selection of 2, for example, gives slot 3, because slot 0 is melee.
    int slot = storedPrimary();
    rm::Log::debug("loadout: primary slot " + std::to_string(slot));
    set.switchWeapon(slot, false, false);
}

void WeaponSlots::installLoadoutHook(rm::Engine& engine) { rm::ShooterRules::of(engine).weaponSetStart.install(&WeaponSlots::weaponSetStart); }
