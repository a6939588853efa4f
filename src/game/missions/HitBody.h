#pragma once
// A body the player can shoot outside the framework's character model: a
// hostage-taker (killed by endHim) or a civilian (whose death loses the
// level at once).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

class BossInTrouble;

class HitBody : public rm::Component {
public:
    rm::Ref<BossInTrouble> bs;
    bool isCivilian = false;
    // The body's own rigid body object (itself); pushed by the killing shot.
    rm::Ref<rm::GameObject> rbd;
    rm::Ref<rm::GameObject> sherif;

    void awake() override;
    void start() override;

    // Kills the hostage-taker; false when it was already down (no second count).
    bool endHim(float attackAmount, const rm::Vec3& attackDir);
    void Remove();
    void CivilDeath();
};
