#include "game/weapons/DualRevolvers.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/weaponkit/KitRayFirer.h"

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

DualRevolvers::DualRevolvers() : Firearm(revolverVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
}

void DualRevolvers::onReadying() {
    for (rm::AudioSource* s : {myAudioSource.get(), fireAudioSource1.get(), fireAudioSource2.get()})
        if (s) s->stop();
}

void DualRevolvers::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    flashthemuzzle();  // reads fireleft before the turn passes
    if (weaponfirer) weaponfirer->fire();
    if (fireleft) {
        shotSound(fireAudioSource2.get());
        playClip(fireAnim2, fireAnimSpeed);
    } else {
        shotSound(fireAudioSource1.get());
        playClip(fireAnim1, fireAnimSpeed);
    }
    fireleft = !fireleft;
    --currentammo;
    ++m_shots;
    if (currentammo <= 0) reload();
}

void DualRevolvers::flashthemuzzle() {
    if (fireleft) startSequence(flash(muzzleRight, particlesmuzzleRight, FlashStyle::ParticleBurst));
    else startSequence(flash(muzzleLeft, particlesmuzzleLeft, FlashStyle::ParticleBurst));
}

void DualRevolvers::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    ejectshell(shellejectdelay);
    const bool partly = currentammo != 0;
    const std::string& clip = partly ? reloadAnim2 : reloadAnim1;
    startSequence(setreload(clipLength(clip)));
    playOn(myAudioSource.get(), partly ? reload2Sound : reload1Sound);
    playClip(clip);
}
