#pragma once
// A revolver in each hand, firing in turn, each with its own sound, clip,
// flash and smoke (gun 1 flashes on the left); cases and reloads as every
// pair reloaded at once.

#include "game/weapons/ReloadedPair.h"

class DualRevolvers : public ReloadedPair {
public:
    rm::Ref<rm::GameObject> muzzleLeft, muzzleRight;
    rm::Ref<rm::GameObject> particlesmuzzleLeft, particlesmuzzleRight;

    DualRevolvers() = default;

protected:
    void flashthemuzzle() override;
};
