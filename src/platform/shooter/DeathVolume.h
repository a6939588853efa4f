#pragma once
// An instant-death volume (a fall off the train, a drop off a mesa). The
// player entering it is made vulnerable when `makeVulnerable` is set and
// takes its hit points + 1 in damage, which runs the player's death; then
// the game's hook runs with `Ui`, the object holding the HUD. Characters
// that fall in die too.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {

class DeathVolume : public Component {
public:
    bool makeVulnerable = true;
    Ref<GameObject> Ui;

    void onTriggerEnter(const Contact& c) override;
    int kills() const { return m_kills; }

private:
    int m_kills = 0;
};

} // namespace rm
