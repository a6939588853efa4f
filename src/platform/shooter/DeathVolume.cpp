/*
 * Kills whatever enters the trigger, looking up the parents for a player first and a character
 * second. Several colliders of one body may enter in turn, so those already dead are skipped
 * before the kill count goes up.
 */
#include "platform/shooter/DeathVolume.h"

#include "platform/engine/core/GameObject.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/ShooterRules.h"

namespace rm {

void DeathVolume::onTriggerEnter(const Contact& c) {
    if (!c.other) return;
    if (auto* p = c.other->getComponentInParent<FpsPlayer>()) {
        if (p->isDead()) return;
        if (makeVulnerable) p->invulnerable = false;
        p->applyDamage(p->hitPoints() + 1.0f);
        ++m_kills;
        ShooterRules::of(engine()).deathVolume(*this, *p);
        return;
    }
    if (auto* ch = c.other->getComponentInParent<CharacterDamage>(); ch && !ch->isDead()) {
        ch->applyDamage(ch->hitPoints + 1.0f);
        ++m_kills;
    }
}

} // namespace rm
