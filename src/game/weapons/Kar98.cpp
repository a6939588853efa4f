#include "game/weapons/Kar98.h"

#include "platform/engine/core/GameObject.h"
#include "platform/weaponkit/KitRayFirer.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <algorithm>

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

Kar98::Kar98() : Firearm(boltVariants()) {
    speed = 2.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

void Kar98::onReadying() {
    m_cycling = false;  // a put-away gun's bolt stopped where it stood
    Firearm::onReadying();
}

void Kar98::onReadied() {
    if (rm::GameObject* c = clipShell.get()) c->setActive(true);
}

void Kar98::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    startSequence(setFire());
    if (currentammo <= 0) reload();
}

rm::Sequence Kar98::setFire() {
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

void Kar98::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    const float T = clipLength(reloadAnim);
    startSequence(setreload(T));
    startSequence(hideClip(T));
}

rm::Sequence Kar98::hideClip(float T) {
    if (rm::GameObject* c = clipShell.get()) c->setActive(false);
    co_await rm::waitSeconds(0.3f * T);
    if (rm::GameObject* c = clipShell.get()) c->setActive(true);
}

rm::Sequence Kar98::setreload(float T) {
    lockForReload();
    if (currentammo <= 0) {
        // Empty: the whole clip at once, and the last shot's case comes out.
        playOn(myAudioSource.get(), reloadSound);
        playClip(reloadAnim);
        ejectshell(shellejectdelay);
        co_await rm::waitSeconds(0.5f * T);
        const int n = std::min(clipSize, ammo);
        currentammo = n;
        ammo -= n;
        if (inventory) inventory->setAmmo(ammo);
        co_await rm::waitSeconds(0.5f * T);
        unlockAfterReload();
        co_return;
    }
    playClip(toReloadAnim);
    playOn(myAudioSource.get(), toReloadSound);
    co_await rm::waitSeconds(clipLength(toReloadAnim));
    for (;;) {
        if (ammo <= 0) break;
        const bool last = currentammo == clipSize - 1;
        const std::string& clip = last ? reloadLastAnim : reloadOnceAnim;
        playOn(myAudioSource.get(), last ? reloadLastSound : reloadOnceSound);
        playClip(clip);
        ++(last ? m_lastPasses : m_passes);
        const float len = clipLength(clip);
        co_await rm::waitSeconds(0.4f * len);
        loadOne();
        co_await rm::waitSeconds(0.6f * len);
        if (last) break;
    }
    unlockAfterReload();
}
