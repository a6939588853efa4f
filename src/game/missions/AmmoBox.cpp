/*
 * Answers the "PickUpItem" message by giving rounds to the gun in hand, once, and then destroying
 * the box.
 */
#include "game/missions/AmmoBox.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/ShooterSounds.h"
#include "platform/shooter/WeaponSet.h"

#include <algorithm>
#include <cmath>

void AmmoBox::awake() { onMessage("PickUpItem", [this] { PickUpItem(); }); }

int AmmoBox::roundsForCurrentGun() const {
    rm::WeaponSet* set = engine().findObjectOfType<rm::WeaponSet>();
    rm::FpsWeapon* w = set ? set->currentWeapon() : nullptr;
    if (!w || w->isMelee()) return 0;
    // With share 0.5 and a clip of 12, a reserve of 60 gives 30 rounds and a reserve of 20 gives
    // 12.
    return std::max(w->gun().clip, int(std::lround(float(w->gun().reserve) * share)));
}

void AmmoBox::PickUpItem() {
    if (m_used) return;
    const int rounds = roundsForCurrentGun();
    // A knife in hand takes nothing: the box stays for the gun.
    if (rounds <= 0) return;
    // Set before the rounds are handed over, so a second message finds the box spent.
    m_used = true;
    if (rm::WeaponSet* set = engine().findObjectOfType<rm::WeaponSet>()) set->pickAmmo(rounds);
    rm::ShooterSounds::at(engine(), "pickup", transform().position(), 0.8f);
    engine().destroy(&gameObject());
}
