#pragma once
// A shootable part of a character (head, chest, limbs) that forwards hits
// to the character's damage handler. Player hits go through multiplied by
// the part's multiplier and then run the game's hook (headshots); hits
// from anyone else go through unmultiplied.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace rm {

class CharacterDamage;

class BodyPartDamage : public Component {
public:
    float multiplier = 1.0f;
    bool isHead = false;
    // Found in the parents when not set.
    Ref<CharacterDamage> target;

    void awake() override;
    void hit(float amount, GameObject* attacker, bool byPlayer, const Vec3& direction = Vec3(0.0f));
    CharacterDamage* character() const { return target.get(); }

    void describe(Describer& d) const override;
};

} // namespace rm
