#pragma once
// The framework weapon set: the player's weapons in a fixed order (slot 0
// melee, 1..6 primary guns 0..5, 7..11 secondary guns 0..4; an empty slot
// holds nothing), the current one, switching, the zoom overlay, and the
// thrown dynamite.
//
// Start takes the current weapon from `firstWeapon`, numbers the order
// (weapon i has slot i), sets up the dynamite from the stored "Grenades",
// and lastly runs the game's start hook (the loadout).
//
// A switch lowers the current weapon, raises the new one and takes
// `switchTime` in all; nothing fires meanwhile. An off-hand switch does not
// change the weapon: with the throw flag it throws a stick of dynamite,
// with the melee flag it strikes with slot 0, and the weapon comes back up.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {

class FpsWeapon;
class GunCatalog;

class WeaponSet : public Component {
public:
    std::vector<Ref<FpsWeapon>> weapons;
    int firstWeapon = 1;
    // Shown while zoomed with a scoped weapon; `zoomImage` names its picture.
    Ref<GameObject> zoomOverlay;
    std::string zoomImage;
    float switchTime = 0.5f;
    int grenades = 0;
    // Slots the desktop switch button steps through (the game fills it).
    std::vector<int> switchCycle;
    float throwSpeed = 14.0f;

    // Builds one weapon object per slot of the catalog under `parent`
    // (the view) and fills `weapons`; call before start.
    void buildFrom(const GunCatalog& catalog, GameObject* parent);

    void start() override;
    void update() override;
    void onDisable() override;

    int currentIndex() const { return m_current; }
    FpsWeapon* currentWeapon() const;
    FpsWeapon* weaponAt(int slot) const;
    bool switching() const { return m_switching; }
    bool started() const { return hasStarted(); }

    // The weapon-switch sequence. False when the slot is empty or a switch
    // is under way.
    bool switchWeapon(int index, bool offhandThrow = false, bool offhandMelee = false);
    // An ammunition pickup: the rounds go to the reserve of the weapon in
    // hand, which hears "pickAmmo". False with nothing in hand to load.
    bool pickAmmo(int rounds);
    // Throws at once (no switch); false with no dynamite left.
    bool throwDynamite();
    int switchesDone() const { return m_switches; }

    void describe(Describer& d) const override;

private:
    int m_current = -1;
    bool m_switching = false;
    bool m_grenadeWasHeld = false;
    int m_switches = 0;

    void show(int index);
    void updateOverlay();
    static Sequence switchSequence(WeaponSet& set, int index, bool offhandThrow, bool offhandMelee);
};

} // namespace rm
