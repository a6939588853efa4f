/*
 * Sets up the pistol pair and gives each shot the muzzle of its own gun.
 */
#include "game/weapons/akimboshooter.h"

namespace {
Firearm::Variants akimboVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = true;
    v.aimScaledRecoil = true;
    v.crosshairHiddenWhileAimed = false;
    v.cases = Firearm::CaseStyle::PushedPerShot;
    v.flash = Firearm::FlashStyle::SmokePuff;
    return v;
}
} // namespace

akimboshooter::akimboshooter() : PairedFirearm(akimboVariants()) {
    speed = 1.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

// Runs before fire() passes the turn, so false means gun 1 here. casePosition() is read after the
// turn has passed, so there true means gun 1.
void akimboshooter::flashthemuzzle() {
    if (fireleft) startSequence(flash(muzzleRight, muzzlesmokeright, FlashStyle::SmokePuff));
    else startSequence(flash(muzzleLeft, muzzlesmokeleft, FlashStyle::SmokePuff));
}
