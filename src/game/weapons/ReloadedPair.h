#pragma once
// A pair whose spent cases fall at the reload, one per cartridge fired
// (counted when the case delay ends), and whose reload takes the first clip
// and sound when empty, the second when cartridges are left. Live spread,
// fixed recoil, the crosshair always up, guarded hand-offs, a burst of
// smoke with each flash.

#include "game/weapons/PairedFirearm.h"

class ReloadedPair : public PairedFirearm {
public:
    rm::AudioClipPtr reload1Sound, reload2Sound;
    std::string reloadAnim1 = "reload1", reloadAnim2 = "reload2";

    void reload() override;

protected:
    ReloadedPair();
};
