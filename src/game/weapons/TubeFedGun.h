#pragma once
// The guns loaded into a tube a cartridge at a time (the lever rifle, the
// pump gun). After each shot that leaves a cartridge in the gun the action
// is worked (the "pump" clip) and the case flies; after the emptying shot
// it stays shut until the reload. A reload with cartridges left closes
// quietly; an empty one closes by working the action (`reloadlast2`).

#include "game/weapons/CycledFirearm.h"

class TubeFedGun : public CycledFirearm {
public:
    rm::AudioClipPtr pumpSound, reloadonceSound, reloadlast2Sound;
    std::string toreloadAnim = "toreload", reloadonceAnim = "reloadonce", reloadlastAnim = "reloadlast",
                reloadlast2Anim = "reloadlast2", pumpAnim = "pump";

    void reload() override;

    int cartridgePasses() const { return m_passes; }

protected:
    explicit TubeFedGun(Variants v) : CycledFirearm(v, {}) {}
    const std::string& cycleAnim() const override { return pumpAnim; }
    const rm::AudioClipPtr& cycleSound() const override { return pumpSound; }
    // Cartridges left, and empty.
    virtual rm::Sequence setreload() = 0;
    virtual rm::Sequence setreload2() = 0;
    // Into the reload, then passes until the gun holds `upTo` or the reserve is out.
    rm::Sequence loadUpTo(int upTo, float before);

    int m_passes = 0;
};
