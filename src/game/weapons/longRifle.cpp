/*
 * Sets up the lever rifle and its two reloads. Both lock the gun, load through loadUpTo(), play a
 * closing clip and unlock only when that clip has run.
 */
#include "game/weapons/longRifle.h"

#include "platform/engine/anim/LegacyAnimation.h"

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

longRifle::longRifle() : TubeFedGun(leverVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
}

rm::Sequence longRifle::setreload() {
    lockForReload();
    co_await loadUpTo(clipSize, 0.4f);
    playOn(myAudioSource.get(), reloadlastSound);
    playClip(reloadlastAnim);
    co_await rm::waitSeconds(clipLength(reloadlastAnim));
    unlockAfterReload();
}

rm::Sequence longRifle::setreload2() {
    lockForReload();
    // Leaves room for the cartridge chambered below: a clip of 20 loads to 19 here, and loadOne()
    // adds the last.
    co_await loadUpTo(clipSize - 1, 0.4f);
    // The closing throw of the lever chambers one more and clears the old case.
    playOn(myAudioSource.get(), reloadlast2Sound);
    if (myanimation && myanimation->hasClip(reloadlast2Anim)) myanimation->crossFade(reloadlast2Anim);
    ++m_cycles;
    ejectshell(shellejectdelay + 0.85f);
    const float len = clipLength(reloadlast2Anim);
    // The cartridge goes in 40 % of the way through the clip; the two waits together make up its
    // whole length.
    co_await rm::waitSeconds(0.4f * len);
    // The passes may have stopped early because the reserve ran out, and then there is nothing
    // left to chamber.
    if (ammo > 0) loadOne();
    co_await rm::waitSeconds(0.6f * len);
    unlockAfterReload();
}
