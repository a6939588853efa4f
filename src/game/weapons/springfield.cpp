#include "game/weapons/springfield.h"

#include "platform/weaponkit/KitRayFirer.h"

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

springfield::springfield() : Firearm(boltVariants()) {
    speed = 2.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

void springfield::onReadying() {
    m_cycling = false;
    Firearm::onReadying();
}

void springfield::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    startSequence(setFire());
    if (currentammo <= 0) reload();
}

rm::Sequence springfield::setFire() {
    m_cycling = true;
    shotSound(fireAudioSource.get());
    playClip(fireAnim, fireAnimSpeed);
    --currentammo;
    ++m_shots;
    co_await rm::waitSeconds(clipLength(fireAnim));
    m_cycling = false;
    if (currentammo <= 0) {
        reload();
        co_return;
    }
    m_cycling = true;
    ++m_bolts;
    playOn(myAudioSource.get(), boltactionSound);
    playClip(boltactionAnim);
    ejectshell(shellejectdelay);
    co_await rm::waitSeconds(clipLength(boltactionAnim));
    m_cycling = false;
}

void springfield::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    startSequence(setreload());
}

rm::Sequence springfield::setreload() {
    lockForReload();
    if (currentammo == 0) ejectshell(shellejectdelay);  // the last shot's case
    playClip(toReloadAnim);
    playOn(myAudioSource.get(), toReloadSound);
    co_await rm::waitSeconds(clipLength(toReloadAnim));
    while (currentammo != clipSize && ammo > 0) {
        playClip(reloadOnceAnim);
        playOn(myAudioSource.get(), reloadOnceSound);
        ++m_passes;
        const float len = clipLength(reloadOnceAnim);
        co_await rm::waitSeconds(0.4f * len);
        loadOne();
        co_await rm::waitSeconds(0.6f * len);
    }
    playOn(myAudioSource.get(), reloadLastSound);
    playClip(reloadLastAnim);
    co_await rm::waitSeconds(clipLength(reloadLastAnim));
    unlockAfterReload();
}
