/*
 * Runs a hand-worked shot as one sequence: the shot clip, then the cycling clip if cartridges
 * remain. m_cycling stays set from start to end, so animationPlaying() turns away shots and
 * reloads even between the two clips. loadPass() is the step derived guns repeat to reload.
 */
#include "game/weapons/CycledFirearm.h"

#include "platform/weaponkit/KitRayFirer.h"

void CycledFirearm::onReadying() {
    m_cycling = false;  // a put-away gun's action stopped where it stood
    Firearm::onReadying();
}

void CycledFirearm::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    startSequence(cycledShot());
    if (currentammo <= 0) reload();
}

rm::Sequence CycledFirearm::cycledShot() {
    m_cycling = true;
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    shotSound(fireAudioSource.get());
    playClip(fireAnim, m_cyclingStyle.fireAtAnimSpeed ? fireAnimSpeed : 1.0f);
    --currentammo;
    ++m_shots;
    co_await rm::waitSeconds(clipLength(fireAnim));
    if (currentammo > 0) {
        ++m_cycles;
        playOn(myAudioSource.get(), cycleSound());
        playClip(cycleAnim());
        ejectshell(shellejectdelay);
        co_await rm::waitSeconds(clipLength(cycleAnim()));
    }
    // Must be cleared before the reload() below, which turns away while animationPlaying() still
    // sees it.
    m_cycling = false;
    if (currentammo <= 0 && m_cyclingStyle.reloadWhenEmptied) reload();
}

rm::Sequence CycledFirearm::loadPass(const std::string& clip, const rm::AudioClipPtr& sound, float before) {
    playClip(clip);
    playOn(myAudioSource.get(), sound);
    cartridgeInHand(true);
    const float len = clipLength(clip);
    // At the default 0.4, a 1 s clip loads at 0.4 s.
    co_await rm::waitSeconds(before * len);
    cartridgeInHand(false);
    loadOne();
    co_await rm::waitSeconds((1.0f - before) * len);
    cartridgeInHand(false);
}
