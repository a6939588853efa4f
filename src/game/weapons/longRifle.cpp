#include "game/weapons/longRifle.h"

#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/weaponkit/KitRayFirer.h"

namespace {
Firearm::Variants leverVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = true;
    v.aimScaledRecoil = false;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::TumblingPerShot;  // thrown by the lever, not the shot
    v.flash = Firearm::FlashStyle::ParticleBurst;
    return v;
}
} // namespace

longRifle::longRifle() : Firearm(leverVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
}

void longRifle::onReadying() {
    m_cycling = false;
    Firearm::onReadying();
}

void longRifle::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    startSequence(setfire());
    if (currentammo <= 0) reload();
}

rm::Sequence longRifle::setfire() {
    m_cycling = true;
    const bool remains = currentammo > 1;
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    shotSound(fireAudioSource.get());
    playClip(fireAnim);
    --currentammo;
    ++m_shots;
    co_await rm::waitSeconds(clipLength(fireAnim));
    if (remains) {
        ++m_levers;
        playOn(myAudioSource.get(), pumpSound);
        playClip(pumpAnim);
        ejectshell(shellejectdelay);
        co_await rm::waitSeconds(clipLength(pumpAnim));
    }
    m_cycling = false;
}

void longRifle::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    startSequence(currentammo != 0 ? setreload() : setreload2());
}

rm::Sequence longRifle::pass() {
    playClip(reloadonceAnim);
    playOn(myAudioSource.get(), reloadonceSound);
    ++m_passes;
    const float len = clipLength(reloadonceAnim);
    co_await rm::waitSeconds(0.4f * len);
    loadOne();
    co_await rm::waitSeconds(0.6f * len);
}

rm::Sequence longRifle::setreload() {
    lockForReload();
    playClip(toreloadAnim);
    co_await rm::waitSeconds(clipLength(toreloadAnim));
    while (currentammo != clipSize && ammo > 0) co_await pass();
    playOn(myAudioSource.get(), reloadlastSound);
    playClip(reloadlastAnim);
    co_await rm::waitSeconds(clipLength(reloadlastAnim));
    unlockAfterReload();
}

rm::Sequence longRifle::setreload2() {
    lockForReload();
    playClip(toreloadAnim);
    co_await rm::waitSeconds(clipLength(toreloadAnim));
    while (currentammo != clipSize - 1 && ammo > 0) co_await pass();
    // The closing throw of the lever chambers one more and clears the old case.
    playOn(myAudioSource.get(), reloadlast2Sound);
    if (myanimation && myanimation->hasClip(reloadlast2Anim)) myanimation->crossFade(reloadlast2Anim);
    ++m_levers;
    ejectshell(shellejectdelay + 0.85f);
    const float len = clipLength(reloadlast2Anim);
    co_await rm::waitSeconds(0.4f * len);
    if (ammo > 0) loadOne();
    co_await rm::waitSeconds(0.6f * len);
    unlockAfterReload();
}
