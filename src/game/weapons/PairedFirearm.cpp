/*
 * Fires two guns in turn from one shared cartridge count, with fireleft choosing the sound source
 * and clip of each shot.
 */
#include "game/weapons/PairedFirearm.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/weaponkit/KitRayFirer.h"

void PairedFirearm::onReadying() {
    for (rm::AudioSource* s : {myAudioSource.get(), fireAudioSource1.get(), fireAudioSource2.get()})
        if (s) s->stop();
}

void PairedFirearm::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    if (variants().cases == CaseStyle::PushedPerShot || variants().cases == CaseStyle::TumblingPerShot)
        ejectshell(shellejectdelay);
    flashthemuzzle();  // reads the turn before it passes
    if (weaponfirer) weaponfirer->fire();
    if (fireleft) {
        shotSound(fireAudioSource2.get());
        playClip(fireAnim2, fireAnimSpeed);
    } else {
        shotSound(fireAudioSource1.get());
        playClip(fireAnim1, fireAnimSpeed);
    }
    // The turn passes only after the flash, sound and clip have used it. Starting from false,
    // three shots go gun 1, gun 2, gun 1.
    fireleft = !fireleft;
    --currentammo;
    ++m_shots;
    if (currentammo <= 0) reload();
}
