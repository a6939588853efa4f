#pragma once
// A box of cartridges a level leaves near cover. Used (the framework's use
// action sends "PickUpItem"), it hands the gun in hand `share` of that gun's
// starting reserve, at least one clip, through the weapon set's pickup; a
// dry gun then reloads on the next frame. One use, then it is gone: it does
// not fill up again.

#include "platform/engine/core/Component.h"

class AmmoBox : public rm::Component {
public:
    float share = 0.5f;

    void awake() override;
    void PickUpItem();
    // What the box gives the gun in hand now (0 with nothing to load).
    int roundsForCurrentGun() const;
    bool used() const { return m_used; }

private:
    bool m_used = false;
};
