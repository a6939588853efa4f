#include "game/weapons/Sawnoffs.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/weaponkit/KitRayFirer.h"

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

Sawnoffs::Sawnoffs() : Firearm(sawnoffVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
}

void Sawnoffs::onReadying() {
    for (rm::AudioSource* s : {myAudioSource.get(), fireAudioSource1.get(), fireAudioSource2.get()})
        if (s) s->stop();
}

void Sawnoffs::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    flashthemuzzle();  // by the count before this shot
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

void Sawnoffs::flashthemuzzle() {
    switch (currentammo) {
    case 4: startSequence(flash(muzzleRight1, muzzlesmokeright1, FlashStyle::ParticleBurst)); break;
    case 3: startSequence(flash(muzzleLeft1, muzzlesmokeleft1, FlashStyle::ParticleBurst)); break;
    case 2: startSequence(flash(muzzleRight2, muzzlesmokeright2, FlashStyle::ParticleBurst)); break;
    default: startSequence(flash(muzzleLeft2, muzzlesmokeleft2, FlashStyle::ParticleBurst)); break;
    }
}

void Sawnoffs::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    ejectshell(shellejectdelay);
    const bool partly = currentammo != 0;
    const std::string& clip = partly ? reloadAnim2 : reloadAnim1;
    startSequence(setreload(clipLength(clip)));
    playOn(myAudioSource.get(), partly ? reload2Sound : reload1Sound);
    playClip(clip);
}
