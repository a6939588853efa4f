/*
 * Reloads in two ways: an empty gun takes its whole load halfway through one clip, while a partly
 * loaded one opens the breech and repeats loadPass() until it is full or the reserve runs out.
 * Both hold the reload lock throughout.
 */
#include "game/weapons/Kar98.h"

#include "platform/engine/core/GameObject.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <algorithm>

void Kar98::onReadied() {
    if (rm::GameObject* c = clipShell.get()) c->setActive(true);
}

void Kar98::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    const float T = clipLength(reloadAnim);
    // Firearm's setreload() is not virtual, so this override of reload() is what leads to the
    // Kar98's own.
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
    co_await openBreech();
    while (ammo > 0) {
        // Tested before loading: clipSize 5 with 3 left makes one ordinary pass, then the last.
        const bool last = currentammo == clipSize - 1;
        ++(last ? m_lastPasses : m_passes);
        co_await loadPass(last ? reloadLastAnim : reloadOnceAnim, last ? reloadLastSound : reloadOnceSound);
        if (last) break;
    }
    unlockAfterReload();
}
