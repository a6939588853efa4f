/*
 * Runs a reload as one coroutine, from locking through loading passes to the closing clip and
 * unlocking.
 */
#include "game/weapons/springfield.h"

void springfield::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    startSequence(setreload());
}

rm::Sequence springfield::setreload() {
    lockForReload();
    if (currentammo == 0) ejectshell(shellejectdelay);  // the last shot's case
    co_await openBreech();
    // Each pass must change currentammo or ammo, or the loop never ends.
    while (currentammo != clipSize && ammo > 0) {
        ++m_passes;
        co_await loadPass(reloadOnceAnim, reloadOnceSound);
    }
    playOn(myAudioSource.get(), reloadLastSound);
    playClip(reloadLastAnim);
    co_await rm::waitSeconds(clipLength(reloadLastAnim));
    unlockAfterReload();
}
