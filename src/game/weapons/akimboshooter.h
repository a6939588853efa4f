#pragma once
// Two pistols fired in turn, gun 1 first. Each shot throws its case from
// the gun that fired it (which gun is read when the case delay ends) and
// puffs smoke at its own muzzle (gun 1 on the left). Whole-clip reload.
// Live spread, recoil scaled by aiming, the crosshair always up, guarded
// hand-offs.

#include "game/weapons/Firearm.h"

class akimboshooter : public Firearm {
public:
    rm::Ref<rm::AudioSource> fireAudioSource1, fireAudioSource2;
    std::string fireAnim1 = "fire1", fireAnim2 = "fire2";
    rm::Ref<rm::GameObject> shellPos1, shellPos2;
    rm::Ref<rm::GameObject> muzzleLeft, muzzlesmokeleft, muzzleRight, muzzlesmokeright;
    bool fireleft = false;

    akimboshooter();
    void fire() override;

protected:
    void flashthemuzzle() override;
    void onReadying() override;
    rm::GameObject* casePosition() override { return fireleft ? shellPos1.get() : shellPos2.get(); }
};
