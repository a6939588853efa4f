/*
 * Sets up a pair that drops its cases when reloading, and picks the reload clip and sound by
 * whether cartridges remain.
 */
#include "game/weapons/ReloadedPair.h"

namespace {
Firearm::Variants pairVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = true;
    v.aimScaledRecoil = false;
    v.crosshairHiddenWhileAimed = false;
    v.cases = Firearm::CaseStyle::AtReload;
    v.flash = Firearm::FlashStyle::ParticleBurst;
    return v;
}
} // namespace

ReloadedPair::ReloadedPair() : PairedFirearm(pairVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
}

void ReloadedPair::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    // Comes after the guard, so a refused reload throws no cases. PairedFirearm::fire() throws
    // none for the AtReload style.
    ejectshell(shellejectdelay);
    const bool partly = currentammo != 0;
    const std::string& clip = partly ? reloadAnim2 : reloadAnim1;
    startSequence(setreload(clipLength(clip)));
    playOn(myAudioSource.get(), partly ? reload2Sound : reload1Sound);
    playClip(clip);
}
