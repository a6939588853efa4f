#include "game/weapons/akimboshooter.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/weaponkit/KitRayFirer.h"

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

akimboshooter::akimboshooter() : Firearm(akimboVariants()) {
    speed = 1.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

void akimboshooter::onReadying() {
    for (rm::AudioSource* s : {myAudioSource.get(), fireAudioSource1.get(), fireAudioSource2.get()})
        if (s) s->stop();
}

void akimboshooter::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    ejectshell(shellejectdelay);
    flashthemuzzle();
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

void akimboshooter::flashthemuzzle() {
    if (fireleft) startSequence(flash(muzzleRight, muzzlesmokeright, FlashStyle::SmokePuff));
    else startSequence(flash(muzzleLeft, muzzlesmokeleft, FlashStyle::SmokePuff));
}
