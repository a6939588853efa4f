#pragma once
// The bolt rifle loaded round by round. Fires and works its bolt as the
// clip-loaded rifle; every reload goes into the breech, loads single
// cartridges until the clip is full or the reserve is out, and closes with
// its own clip. The emptying shot's case comes out as the reload begins.
// Live spread, recoil scaled by aiming, unguarded hand-offs.

#include "game/weapons/Firearm.h"

class springfield : public Firearm {
public:
    rm::AudioClipPtr boltactionSound, toReloadSound, reloadOnceSound, reloadLastSound;
    std::string boltactionAnim = "bolt", toReloadAnim = "toreload", reloadOnceAnim = "reloadonce",
                reloadLastAnim = "reloadlast";

    springfield();
    void fire() override;
    void reload() override;

    int boltsWorked() const { return m_bolts; }
    int cartridgePasses() const { return m_passes; }

protected:
    bool animationPlaying() const override { return m_cycling || Firearm::animationPlaying(); }
    void onReadying() override;

private:
    bool m_cycling = false;
    int m_bolts = 0, m_passes = 0;
    rm::Sequence setFire();
    rm::Sequence setreload();
};
