/*
 * Answers the "melee" message with one delayed blow. melee() starts the clip and the swing sound,
 * and strikeLater() waits, then fires the shared ray firer with this object's own settings.
 */
#include "game/weapons/meleeStrike.h"

#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/weaponkit/KitRayFirer.h"

void meleeStrike::awake() { onMessage("melee", [this] { melee(); }); }

void meleeStrike::melee() {
    if (auto* anim = gameObject().getComponent<rm::LegacyAnimation>()) anim->play();
    if (rm::AudioSource* s = myAudioSource.get(); s && swingSound) {
        s->setClip(swingSound);
        s->play();
    }
    startSequence(strikeLater(strikeDelay));
}

rm::Sequence meleeStrike::strikeLater(float wait) {
    co_await rm::waitSeconds(wait);
    rm::GameObject* r = rayfirer.get();
    rm::KitRayFirer* f = r ? r->getComponent<rm::KitRayFirer>() : nullptr;
    // Without a firer the blow ends here and is not counted as a strike.
    if (!f) co_return;
    // The firer carries the gun's settings; borrow it for one short ray.
    const float keptDamage = f->damage, keptRange = f->range, keptForce = f->force, keptSpread = f->inaccuracy;
    const int keptRays = f->projectilecount;
    f->damage = damage;
    f->range = range;
    f->force = force;
    f->projectilecount = 1;
    // No spread, so the single ray goes straight where the firer points.
    f->inaccuracy = 0.0f;
    f->fire();
    ++m_strikes;
    // No wait stands between borrowing and giving back, so no other sequence runs with the
    // borrowed values. A co_await added in between would let a gun fire with them.
    f->damage = keptDamage;
    f->range = keptRange;
    f->force = keptForce;
    f->projectilecount = keptRays;
    f->inaccuracy = keptSpread;
}

void meleeStrike::describe(rm::Describer& d) const { d.field("strikes", m_strikes); }
