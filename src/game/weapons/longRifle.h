#pragma once
// The lever rifle. The lever is thrown after each shot that leaves a
// cartridge in the gun, and the case tumbles out. Partly full, the reload
// loads single cartridges to a full clip and closes; empty, it loads to one
// short of full and closes by throwing the lever, which chambers the last
// cartridge and throws out the old case 0.85 s after the case delay. Live
// spread, fixed recoil, guarded hand-offs, a burst of smoke at the muzzle.

#include "game/weapons/TubeFedGun.h"

class longRifle : public TubeFedGun {
public:
    rm::AudioClipPtr reloadlastSound;

    longRifle();

    int leversThrown() const { return m_cycles; }

private:
    rm::Sequence setreload() override;
    rm::Sequence setreload2() override;
};
