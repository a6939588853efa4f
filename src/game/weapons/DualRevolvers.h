#pragma once
// A revolver in each hand, firing in turn, each with its own sound, clip,
// flash and smoke (gun 1 flashes on the left). Spent cases fall at the
// reload, one per cartridge fired, counted when the case delay ends. A clip
// with cartridges left takes the second reload clip and sound; an empty one
// the first. Live spread, fixed recoil, the crosshair always up, guarded
// hand-offs.

#include "game/weapons/PairedFirearm.h"

class DualRevolvers : public PairedFirearm {
public:
    rm::AudioClipPtr reload1Sound, reload2Sound;
    std::string reloadAnim1 = "reload1", reloadAnim2 = "reload2";
    rm::Ref<rm::GameObject> muzzleLeft, muzzleRight;
    rm::Ref<rm::GameObject> particlesmuzzleLeft, particlesmuzzleRight;

    DualRevolvers();
    void reload() override { reloadByClip(reloadAnim1, reload1Sound, reloadAnim2, reload2Sound); }

protected:
    void flashthemuzzle() override;
};
