/*
 * Chooses between the two reload sequences and supplies their shared loading loop.
 */
#include "game/weapons/TubeFedGun.h"

void TubeFedGun::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    startSequence(currentammo != 0 ? setreload() : setreload2());
}

rm::Sequence TubeFedGun::loadUpTo(int upTo, float before) {
    playClip(toreloadAnim);
    co_await rm::waitSeconds(clipLength(toreloadAnim));
    // Needs a count no higher than upTo: the test is for equality, so a higher count would not
    // stop it.
    while (currentammo != upTo && ammo > 0) {
        ++m_passes;
        co_await loadPass(reloadonceAnim, reloadonceSound, before);
    }
}
