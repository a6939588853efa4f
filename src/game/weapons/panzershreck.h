#pragma once
// The dynamite launcher: no ray firer and no spread; each shot sends a
// copy of `projectile` (a black-powder rocket) from `projectilePos`. It
// never reads the reload button: it reloads when empty, through the dry
// check, 0.4 / 0.6 of its reload clip. Recoil scaled by aiming, no cases.

#include "game/weapons/Firearm.h"

class panzershreck : public Firearm {
public:
    rm::KitPrefab projectile;
    rm::Ref<rm::GameObject> projectilePos;

    panzershreck();
    void awake() override;
    void fire() override;

    int rocketsLaunched() const { return m_rockets; }

private:
    int m_rockets = 0;
};
