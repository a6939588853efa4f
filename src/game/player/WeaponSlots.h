#pragma once
// Where the guns chosen in the shop sit in the framework weapon set's order
// (slot 0 melee, 1..6 primary guns, 7..11 secondary guns), and the start
// step that puts the chosen primary in the player's hands.
//
// The weapon set's start and the gun-switch button address the primary at
// p + 1; the level controller's first weapon (p + 2 for the primary) is
// only a passing state, as the start step switches to p + 1 at once.

namespace rm {
class Engine;
class WeaponSet;
}

class WeaponSlots {
public:
    static int primary(int selected) { return selected + 1; }
    static int secondary(int selected) { return selected + 7; }
    // From the stored selection.
    static int storedPrimary();
    static int storedSecondary();

    // The game's step at the end of the weapon set's start: switch to the
    // stored primary (not an off-hand throw), whatever the gun type.
    static void weaponSetStart(rm::WeaponSet& set);
    // Installs weaponSetStart as the framework's start rule in `engine`.
    static void installLoadoutHook(rm::Engine& engine);
};
