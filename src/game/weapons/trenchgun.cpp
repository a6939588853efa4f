#include "game/weapons/trenchgun.h"

#include "platform/engine/core/GameObject.h"

namespace {
Firearm::Variants pumpVariants() {
    Firearm::Variants v;
    v.liveSpread = true;
    v.guardedHandoffs = false;
    v.aimScaledRecoil = true;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::PushedPerShot;  // thrown by the pump, not the shot
    v.flash = Firearm::FlashStyle::SmokePuff;
    return v;
}
} // namespace

trenchgun::trenchgun() : TubeFedGun(pumpVariants()) {
    speed = 1.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
}

void trenchgun::cartridgeInHand(bool shown) {
    if (rm::GameObject* g = handshell.get()) g->setActive(shown);
}

void trenchgun::onReadying() {
    cartridgeInHand(false);
    TubeFedGun::onReadying();
}

rm::Sequence trenchgun::setreload() {
    lockForReload();
    co_await loadUpTo(clipSize, 0.3f);
    playClip(reloadlastAnim);
    co_await rm::waitSeconds(clipLength(reloadlastAnim));
    unlockAfterReload();
}

rm::Sequence trenchgun::setreload2() {
    lockForReload();
    co_await loadUpTo(clipSize, 0.4f);
    // Racking the slide to close throws out the hull of the emptying shot.
    playOn(myAudioSource.get(), reloadlast2Sound);
    playClip(reloadlast2Anim);
    ++m_cycles;
    ejectshell(shellejectdelay + 0.1f);
    co_await rm::waitSeconds(clipLength(reloadlast2Anim));
    unlockAfterReload();
}
