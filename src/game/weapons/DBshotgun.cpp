/*
 * Fires two barrels from a count of two and reloads them in steps of one cartridge. reload() picks
 * the long or short clip by whether the gun is empty, and loadBarrels() times the loading and
 * closing as shares of that clip, holding the reload lock throughout.
 */
#include "game/weapons/DBshotgun.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <algorithm>

namespace {
Firearm::Variants shotgunVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = true;
    v.aimScaledRecoil = false;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::AtReload;
    v.flash = Firearm::FlashStyle::ParticleBurst;
    return v;
}
} // namespace

DBshotgun::DBshotgun() : Firearm(shotgunVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 2;
}

void DBshotgun::flashthemuzzle() {
    // The count before the shot: with one left it is the left barrel's turn.
    const bool left = currentammo == 1;
    m_lastBarrel = left ? 'L' : 'R';
    startSequence(flash(left ? muzzleLeft : muzzleRight, left ? particlesmuzzleLeft : particlesmuzzleRight,
                        FlashStyle::ParticleBurst));
}

void DBshotgun::retractedPose(float step) {
    // Two moves make up to 4 * step a frame, twice the base gun's pace.
    moveModelTowards(retractPos, 2.0f * step);
    moveModelTowards(retractPos, 2.0f * step);
}

void DBshotgun::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    // Cases are counted as clipSize - currentammo when this delay ends, so it must run out before
    // loadStep() raises the count at half the clip.
    ejectshell(shellejectdelay);
    if (currentammo <= 0) {
        startSequence(loadBarrels(clipLength(reloadAnim), 2));
        playOn(myAudioSource.get(), reloadSound);
        playClip(reloadAnim);
    } else {
        startSequence(loadBarrels(clipLength(reload2Anim), 1));
        playOn(myAudioSource.get(), reload2Sound);
        playClip(reload2Anim);
    }
}

void DBshotgun::loadStep() {
    // With clipSize 2 this is one cartridge, or none once the reserve is out.
    const int k = std::min(clipSize / 2, std::max(ammo, 0));
    currentammo += k;
    if (k > 0) ammo -= 1;
    if (inventory) inventory->setAmmo(ammo);
}

void DBshotgun::close() {
    ++m_closes;
    if (rm::AudioSource* s = myAudioSource.get(); s && closeSound) s->playOneShot(closeSound);
}

rm::Sequence DBshotgun::loadBarrels(float t, int barrels) {
    lockForReload();
    co_await rm::waitSeconds(0.5f * t);
    loadStep();
    if (barrels == 2) {
        co_await rm::waitSeconds(0.2f * t);
        loadStep();
    }
    // 0.5 + 0.2 + 0.15 and 0.5 + 0.35 both come to 0.85.
    co_await rm::waitSeconds((barrels == 2 ? 0.15f : 0.35f) * t);
    close();
    co_await rm::waitSeconds(0.15f * t);
    unlockAfterReload();
}
