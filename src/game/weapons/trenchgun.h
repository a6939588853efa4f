#pragma once
// The pump shotgun. The slide is racked after each shot that leaves a
// shell in the gun, and the hull flies. Every reload loads single shells
// (one shown in the loading hand for each) until the tube is full or the
// reserve is out; partly full it closes quietly, empty it closes by racking
// the slide, which throws the last hull out. Live spread, recoil scaled by
// aiming, unguarded hand-offs.

#include "game/weapons/TubeFedGun.h"

class trenchgun : public TubeFedGun {
public:
    rm::Ref<rm::GameObject> handshell;

    trenchgun();

    int pumpsRacked() const { return m_cycles; }

protected:
    void onReadying() override;
    void cartridgeInHand(bool shown) override;

private:
    rm::Sequence setreload() override;
    rm::Sequence setreload2() override;
};
