#pragma once
// The bolt rifles: after each shot the bolt is worked and the case flies,
// except after the shot that empties the gun, whose clip ends in the
// reload. Reloads go into the breech (the into-reload clip) and load
// cartridge by cartridge; each rifle closes its own way. Live spread,
// recoil scaled by aiming, unguarded hand-offs.

#include "game/weapons/CycledFirearm.h"

class BoltActionRifle : public CycledFirearm {
public:
    rm::AudioClipPtr boltactionSound, toReloadSound, reloadOnceSound, reloadLastSound;
    std::string boltactionAnim = "bolt", toReloadAnim = "toreload", reloadOnceAnim = "reloadonce",
                reloadLastAnim = "reloadlast";

    int boltsWorked() const { return m_cycles; }
    int cartridgePasses() const { return m_passes; }

protected:
    BoltActionRifle();
    const std::string& cycleAnim() const override { return boltactionAnim; }
    const rm::AudioClipPtr& cycleSound() const override { return boltactionSound; }
    // Back to the breech with the into-reload clip and its sound.
    rm::Sequence openBreech();

    int m_passes = 0;
};
