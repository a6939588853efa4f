#include "game/weapons/trenchgun.h"

#include "platform/engine/core/GameObject.h"
#include "platform/weaponkit/KitRayFirer.h"

namespace {
Firearm::Variants pumpVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = false;
    v.aimScaledRecoil = true;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::PushedPerShot;  // thrown by the pump, not the shot
    v.flash = Firearm::FlashStyle::SmokePuff;
    return v;
}

void show(const rm::Ref<rm::GameObject>& o, bool on) {
    if (rm::GameObject* g = o.get()) g->setActive(on);
}
} // namespace

trenchgun::trenchgun() : Firearm(pumpVariants()) {
    speed = 1.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

void trenchgun::onReadying() {
    show(handshell, false);
    m_cycling = false;
    Firearm::onReadying();
}

void trenchgun::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    startSequence(setfire());
    if (currentammo <= 0) reload();
}

rm::Sequence trenchgun::setfire() {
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
        ++m_pumps;
        playOn(myAudioSource.get(), pumpSound);
        playClip(pumpAnim);
        ejectshell(shellejectdelay);
        co_await rm::waitSeconds(clipLength(pumpAnim));
    }
    m_cycling = false;
}

void trenchgun::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    startSequence(currentammo != 0 ? setreload() : setreload2());
}

rm::Sequence trenchgun::pass(float before) {
    playClip(reloadonceAnim);
    playOn(myAudioSource.get(), reloadonceSound);
    show(handshell, true);
    ++m_passes;
    const float len = clipLength(reloadonceAnim);
    co_await rm::waitSeconds(before * len);
    show(handshell, false);
    loadOne();
    co_await rm::waitSeconds((1.0f - before) * len);
    show(handshell, false);
}

rm::Sequence trenchgun::setreload() {
    lockForReload();
    playClip(toreloadAnim);
    co_await rm::waitSeconds(clipLength(toreloadAnim));
    while (currentammo != clipSize && ammo > 0) co_await pass(0.3f);
    playClip(reloadlastAnim);
    co_await rm::waitSeconds(clipLength(reloadlastAnim));
    unlockAfterReload();
}

rm::Sequence trenchgun::setreload2() {
    lockForReload();
    playClip(toreloadAnim);
    co_await rm::waitSeconds(clipLength(toreloadAnim));
    while (currentammo != clipSize && ammo > 0) co_await pass(0.4f);
    // Racking the slide to close throws out the hull of the emptying shot.
    playOn(myAudioSource.get(), reloadlast2Sound);
    playClip(reloadlast2Anim);
    ++m_pumps;
    ejectshell(shellejectdelay + 0.1f);
    co_await rm::waitSeconds(clipLength(reloadlast2Anim));
    unlockAfterReload();
}
