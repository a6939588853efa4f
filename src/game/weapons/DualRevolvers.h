#pragma once
// A revolver in each hand, firing in turn: gun 1 first, then gun 2, each
// with its own sound, clip, flash and smoke (gun 1 flashes on the left).
// Spent cases fall at the reload, one per cartridge fired, counted when the
// case delay ends. A clip with cartridges left takes the second reload
// clip and sound; an empty one the first. Live spread, fixed recoil, the
// crosshair always up, guarded hand-offs.

#include "game/weapons/Firearm.h"

class DualRevolvers : public Firearm {
public:
    rm::Ref<rm::AudioSource> fireAudioSource1, fireAudioSource2;
    rm::AudioClipPtr reload1Sound, reload2Sound;
    std::string fireAnim1 = "fire1", fireAnim2 = "fire2";
    std::string reloadAnim1 = "reload1", reloadAnim2 = "reload2";
    rm::Ref<rm::GameObject> muzzleLeft, muzzleRight;
    rm::Ref<rm::GameObject> particlesmuzzleLeft, particlesmuzzleRight;
    bool fireleft = false;

    DualRevolvers();
    void fire() override;
    void reload() override;

protected:
    void flashthemuzzle() override;
    void onReadying() override;
};
