#pragma once
// A sawn-off double barrel in each hand: four barrels fired right 1, left
// 1, right 2, left 2 by what is left of a four-cartridge clip, the sounds
// and clips alternating gun 1, gun 2. Reloads as the pair of revolvers:
// cases at the reload, the second clip when cartridges are left. Live
// spread, fixed recoil, the crosshair always up, guarded hand-offs.

#include "game/weapons/PairedFirearm.h"

class Sawnoffs : public PairedFirearm {
public:
    rm::AudioClipPtr reload1Sound, reload2Sound;
    std::string reloadAnim1 = "reload1", reloadAnim2 = "reload2";
    rm::Ref<rm::GameObject> muzzleLeft1, muzzleLeft2, muzzleRight1, muzzleRight2;
    rm::Ref<rm::GameObject> muzzlesmokeleft1, muzzlesmokeleft2, muzzlesmokeright1, muzzlesmokeright2;

    Sawnoffs();
    void reload() override { reloadByClip(reloadAnim1, reload1Sound, reloadAnim2, reload2Sound); }

protected:
    void flashthemuzzle() override;
};
