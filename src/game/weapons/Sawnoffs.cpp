#include "game/weapons/Sawnoffs.h"

namespace {
Firearm::Variants sawnoffVariants() {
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

Sawnoffs::Sawnoffs() : PairedFirearm(sawnoffVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
}

void Sawnoffs::flashthemuzzle() {
    // By the count before this shot.
    switch (currentammo) {
    case 4: startSequence(flash(muzzleRight1, muzzlesmokeright1, FlashStyle::ParticleBurst)); break;
    case 3: startSequence(flash(muzzleLeft1, muzzlesmokeleft1, FlashStyle::ParticleBurst)); break;
    case 2: startSequence(flash(muzzleRight2, muzzlesmokeright2, FlashStyle::ParticleBurst)); break;
    default: startSequence(flash(muzzleLeft2, muzzlesmokeleft2, FlashStyle::ParticleBurst)); break;
    }
}
