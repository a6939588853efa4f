#pragma once
// A sawn-off double barrel in each hand: four barrels fired right 1, left
// 1, right 2, left 2 by what is left of a four-cartridge clip, the sounds
// and clips alternating gun 1, gun 2; cases and reloads as every pair
// reloaded at once.

#include "game/weapons/ReloadedPair.h"

class Sawnoffs : public ReloadedPair {
public:
    rm::Ref<rm::GameObject> muzzleLeft1, muzzleLeft2, muzzleRight1, muzzleRight2;
    rm::Ref<rm::GameObject> muzzlesmokeleft1, muzzlesmokeleft2, muzzlesmokeright1, muzzlesmokeright2;

    Sawnoffs() = default;

protected:
    void flashthemuzzle() override;
};
