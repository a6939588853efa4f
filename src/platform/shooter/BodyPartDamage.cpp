/*
 * Routes damage that lands on one body part to the character it belongs to. A "Damage" message
 * counts as a hit from someone other than the player, so it skips both the multiplier and the
 * hook.
 */
#include "platform/shooter/BodyPartDamage.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/ShooterRules.h"

namespace rm {

void BodyPartDamage::awake() {
    if (!target) target = gameObject().getComponentInParent<CharacterDamage>();
    onMessage("Damage", [this](const MessageArg& a) { hit(a.asFloat(), nullptr, false); });
}

void BodyPartDamage::hit(float amount, GameObject* attacker, bool byPlayer, const Vec3& direction) {
    CharacterDamage* c = target.get();
    if (!c) return;
    c->applyDamage(byPlayer ? amount * multiplier : amount, attacker, direction);
    // Runs after the damage, so the hook can already see whether this hit killed the character.
    if (byPlayer) ShooterRules::of(engine()).playerHitPart(*this);
}

void BodyPartDamage::describe(Describer& d) const {
    d.field("multiplier", multiplier);
    d.field("isHead", isHead);
}

} // namespace rm
