/*
 * Sets up a Firearm through its variant switches and wraps the base shot with a coroutine that
 * hides the bullet object and shows it again partway through the reload clip.
 */
#include "game/weapons/sharpsShooter.h"

#include "platform/engine/core/GameObject.h"

namespace {
Firearm::Variants sharpsVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = true;
    v.aimScaledRecoil = true;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::TumblingPerShot;
    v.flash = Firearm::FlashStyle::ParticleBurst;
    return v;
}
} // namespace

sharpsShooter::sharpsShooter() : Firearm(sharpsVariants()) {
    speed = 1.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

void sharpsShooter::fire() {
    if (animationPlaying()) return;
    Firearm::fire();
    if (rm::GameObject* b = bullet.get()) b->setActive(false);
    // A 3 s reload clip brings the bullet back after 1.5 s.
    startSequence(showBulletLater(0.5f * clipLength(reloadAnim)));
}

rm::Sequence sharpsShooter::showBulletLater(float wait) {
    co_await rm::waitSeconds(wait);
    // Looked up again because the object may be gone after the wait.
    if (rm::GameObject* b = bullet.get()) b->setActive(true);
}
