#pragma once
// The single-shot buffalo rifle: a cartridge sits visible in the breech, is
// gone with the shot and comes back halfway through the reload clip. Live
// spread, recoil scaled by aiming, crosshair hidden while aimed, guarded
// hand-offs, a tumbling case per shot and a burst of smoke at the muzzle.

#include "game/weapons/Firearm.h"

class sharpsShooter : public Firearm {
public:
    rm::Ref<rm::GameObject> bullet;

    sharpsShooter();
    void fire() override;

private:
    rm::Sequence showBulletLater(float wait);
};
