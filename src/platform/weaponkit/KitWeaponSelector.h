#pragma once
// The weapon kit's inventory on the player: the weapon models, one active
// at a time, and what the weapons share across changes.
//
// A change is refused while switching is off (a reload holds it) or while
// another change is under way. It tells the weapon in hand "doRetract",
// waits `switchTime` for the holster, swaps the models and tells the new
// one "doNormal". `hideWeapons` puts the model in hand away without a
// change (the body raises it on a ladder) and brings it back, readied.
//
// The ammo table keeps one reserve entry per weapon slot; the weapon in
// hand writes its clip into `displayedClip` every frame and the readout
// shows "clip/reserve". A blade says each frame that it counts no rounds
// (`displayedRounds` false) and the readout is empty: it has nothing to count. Grenades and the time of the last throw live here
// so that the throw interval holds across weapons.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {

class Text;

class KitWeaponSelector : public Component {
public:
    std::vector<Ref<GameObject>> weapons;
    int startWeapon = 0;
    bool canSwitch = true;
    bool hideWeapons = false;
    int grenades = 3;
    // Seconds since the level loaded; far in the past so the first throw is free.
    float lastGrenadeTime = -100.0f;
    int displayedClip = 0;
    bool displayedRounds = true;
    Ref<GameObject> crosshair;
    Ref<Text> readout;
    float switchTime = 0.35f;

    void awake() override;
    void start() override;
    void update() override;
    void describe(Describer& d) const override;

    int currentSlot() const { return m_current; }
    GameObject* currentWeapon() const;
    bool switching() const { return m_pending >= 0; }
    // False (nothing happens) when refused.
    bool selectWeapon(int slot);
    bool nextWeapon();

    // The ammo entry of the current slot; the table is made, one entry per
    // weapon, on the first add.
    void addAmmo(int amount);
    void setAmmo(int amount);
    int ammo(int slot) const;
    int currentAmmo() const { return ammo(m_current); }
    const std::vector<int>& ammoTable() const { return m_ammo; }
    // An ammunition pickup for the weapon in hand: the entry grows and the
    // weapon hears "pickAmmo" with the new entry.
    void pickAmmo(int amount);

    void showCrosshair(bool on);
    bool crosshairShown() const;
    std::string readoutText() const;

private:
    int m_current = -1;
    int m_pending = -1;
    bool m_hidden = false;
    std::vector<int> m_ammo;

    void activate(int slot, bool on);
    void finishSwitch();
};

} // namespace rm
