#pragma once
// The bolt rifle loaded from a clip. After each shot the bolt is worked and
// the case flies, except after the shot that empties it: that case waits
// for the reload. Empty, the whole clip goes in at once (the stripper clip
// on the model is hidden for the first 30 % of the reload clip); partly
// full, it goes into the reload and loads cartridge by cartridge, the last
// with its own clip, stopping early when the reserve runs out. Live
// spread, recoil scaled by aiming, unguarded hand-offs.

#include "game/weapons/Firearm.h"

class Kar98 : public Firearm {
public:
    rm::AudioClipPtr boltactionSound, toReloadSound, reloadOnceSound, reloadLastSound;
    std::string boltactionAnim = "bolt", toReloadAnim = "toreload", reloadOnceAnim = "reloadonce",
                reloadLastAnim = "reloadlast";
    rm::Ref<rm::GameObject> clipShell;

    Kar98();
    void fire() override;
    void reload() override;

    int boltsWorked() const { return m_bolts; }
    int cartridgePasses() const { return m_passes; }
    int lastPasses() const { return m_lastPasses; }

protected:
    bool animationPlaying() const override { return m_cycling || Firearm::animationPlaying(); }
    void onReadying() override;
    void onReadied() override;

private:
    bool m_cycling = false;
    int m_bolts = 0, m_passes = 0, m_lastPasses = 0;
    rm::Sequence setFire();
    rm::Sequence setreload(float T);
    rm::Sequence hideClip(float T);
};
