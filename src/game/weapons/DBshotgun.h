#pragma once
// The double barrel: right barrel first, then left; each barrel has its own
// flash and smoke. Spent cases come out at the reload, one per barrel
// fired. Both barrels empty: the long reload loads two cartridges, one at
// half and one at seven tenths of the clip; one empty: the short reload
// loads one at half. The barrels shut with `closeSound` at 85 % of either.
// Fixed recoil, live spread, guarded hand-offs.

#include "game/weapons/Firearm.h"

class DBshotgun : public Firearm {
public:
    rm::AudioClipPtr reload2Sound, closeSound;
    std::string reload2Anim = "reload2";
    rm::Ref<rm::GameObject> muzzleLeft, muzzleRight;
    rm::Ref<rm::GameObject> particlesmuzzleLeft, particlesmuzzleRight;

    DBshotgun();
    void reload() override;

    // Which barrel the last flash came from: 'R', 'L' or 0.
    char lastBarrel() const { return m_lastBarrel; }
    int barrelsClosed() const { return m_closes; }

protected:
    void flashthemuzzle() override;
    void retractedPose(float step) override;

private:
    char m_lastBarrel = 0;
    int m_closes = 0;
    void close();
    void loadStep();
    // Both barrels: one at half and one at seven tenths; one: at half. Shut at 85 %.
    rm::Sequence loadBarrels(float t, int barrels);
};
