/*
 * Sets up a bolt-action rifle on top of the cycled firearm by choosing its variants and starting
 * values, and supplies the opening of the breech as a timed step.
 */
#include "game/weapons/BoltActionRifle.h"

namespace {
Firearm::Variants boltVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = false;
    v.aimScaledRecoil = true;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::PushedPerShot;  // thrown by the bolt, not the shot
    v.flash = Firearm::FlashStyle::SmokePuff;
    return v;
}
} // namespace

BoltActionRifle::BoltActionRifle() : CycledFirearm(boltVariants(), {.fireAtAnimSpeed = true, .reloadWhenEmptied = true}) {
    speed = 2.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

rm::Sequence BoltActionRifle::openBreech() {
    playClip(toReloadAnim);
    playOn(myAudioSource.get(), toReloadSound);
    // Holds the sequence for the clip's length, so whatever awaits this step continues after it.
    co_await rm::waitSeconds(clipLength(toReloadAnim));
}
