#pragma once
// The lever rifle. After each shot that leaves a cartridge in the gun the
// lever is thrown and the case tumbles out; after the emptying shot the
// lever stays shut until the reload. Partly full, the reload loads single
// cartridges to a full clip and closes; empty, it loads to one short of
// full and closes by throwing the lever, which chambers the last cartridge
// and throws out the old case 0.85 s after the case delay. Live spread,
// fixed recoil, guarded hand-offs, a burst of smoke at the muzzle.

#include "game/weapons/Firearm.h"

class longRifle : public Firearm {
public:
    rm::AudioClipPtr pumpSound, reloadonceSound, reloadlastSound, reloadlast2Sound;
    std::string toreloadAnim = "toreload", reloadonceAnim = "reloadonce", reloadlastAnim = "reloadlast",
                reloadlast2Anim = "reloadlast2", pumpAnim = "pump";

    longRifle();
    void fire() override;
    void reload() override;

    int leversThrown() const { return m_levers; }
    int cartridgePasses() const { return m_passes; }

protected:
    bool animationPlaying() const override { return m_cycling || Firearm::animationPlaying(); }
    void onReadying() override;

private:
    bool m_cycling = false;
    int m_levers = 0, m_passes = 0;
    rm::Sequence setfire();
    rm::Sequence setreload();
    rm::Sequence setreload2();
    rm::Sequence pass();
};
