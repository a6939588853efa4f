#include "game/weapons/DualRevolvers.h"

namespace {
Firearm::Variants revolverVariants() {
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

DualRevolvers::DualRevolvers() : PairedFirearm(revolverVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
}

void DualRevolvers::flashthemuzzle() {
    if (fireleft) startSequence(flash(muzzleRight, particlesmuzzleRight, FlashStyle::ParticleBurst));
    else startSequence(flash(muzzleLeft, particlesmuzzleLeft, FlashStyle::ParticleBurst));
}
