#pragma once
// Two pistols fired in turn, gun 1 first. Each shot throws its case from
// the gun that fired it (which gun is read when the case delay ends) and
// puffs smoke at its own muzzle (gun 1 on the left). Whole-clip reload.
// Live spread, recoil scaled by aiming, the crosshair always up, guarded
// hand-offs.

#include "game/weapons/PairedFirearm.h"

class akimboshooter : public PairedFirearm {
public:
    rm::Ref<rm::GameObject> shellPos1, shellPos2;
    rm::Ref<rm::GameObject> muzzleLeft, muzzlesmokeleft, muzzleRight, muzzlesmokeright;

    akimboshooter();

protected:
    void flashthemuzzle() override;
    rm::GameObject* casePosition() override { return fireleft ? shellPos1.get() : shellPos2.get(); }
};
