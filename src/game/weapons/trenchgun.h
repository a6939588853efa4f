#pragma once
// The pump shotgun. After each shot that leaves a shell in the gun the
// slide is racked and the hull flies; after the emptying shot it stays
// shut until the reload. Every reload loads single shells (one shown in
// the loading hand for each) until the tube is full or the reserve is out;
// partly full it closes quietly, empty it closes by racking the slide,
// which throws the last hull out. Live spread, recoil scaled by aiming,
// unguarded hand-offs.

#include "game/weapons/Firearm.h"

class trenchgun : public Firearm {
public:
    rm::AudioClipPtr pumpSound, reloadonceSound, reloadlast2Sound;
    std::string toreloadAnim = "toreload", reloadonceAnim = "reloadonce", reloadlastAnim = "reloadlast",
                reloadlast2Anim = "reloadlast2", pumpAnim = "pump";
    rm::Ref<rm::GameObject> handshell;

    trenchgun();
    void fire() override;
    void reload() override;

    int pumpsRacked() const { return m_pumps; }
    int cartridgePasses() const { return m_passes; }

protected:
    bool animationPlaying() const override { return m_cycling || Firearm::animationPlaying(); }
    void onReadying() override;

private:
    bool m_cycling = false;
    int m_pumps = 0, m_passes = 0;
    rm::Sequence setfire();
    rm::Sequence setreload();
    rm::Sequence setreload2();
    rm::Sequence pass(float before);
};
