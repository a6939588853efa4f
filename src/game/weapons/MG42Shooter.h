#pragma once
// The crank-fed belt gun. Five cartridges on the model show the belt:
// all five down to four left, then they go one by one as the clip runs
// out, the next to feed hidden while a shot's clip plays and shown between
// shots. The spread stays what it was at readying (aiming moves the gun
// and the view but not the spread); recoil scaled by aiming; a case per
// shot; a short reload clip when one to three are left.

#include "game/weapons/Firearm.h"

class MG42Shooter : public Firearm {
public:
    std::string reload2Anim = "reload2";
    rm::Ref<rm::GameObject> bullet1, bullet2, bullet3, bullet4, bullet5;
    rm::Ref<rm::GameObject> nextbullet;

    MG42Shooter();
    void fire() override;
    void reload() override;

protected:
    void dryCheck() override;
};
