/*
 * Fires a launcher that makes a projectile object for each shot instead of casting rays. fire()
 * spends the cartridge itself and asks for a reload when the count reaches zero.
 */
#include "game/weapons/panzershreck.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace {
Firearm::Variants tubeVariants() {
    Firearm::Variants v;
    v.liveSpread = false;
    v.guardedHandoffs = true;
    v.aimScaledRecoil = true;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::None;
    v.flash = Firearm::FlashStyle::SmokePuff;
    v.reloadButton = false;
    return v;
}
} // namespace

panzershreck::panzershreck() : Firearm(tubeVariants()) {
    speed = 2.0f;
    recoil = 0.0f;  // set every frame by the aim
    currentammo = clipSize = 20;
    reloadFirstFraction = 0.4f;
    reloadSecondFraction = 0.6f;
}

void panzershreck::awake() {
    // Cleared before the base class wakes, so that it finds no ray firer set.
    rayfirer = {};  // the tube fires rockets, never rays
    Firearm::awake();
}

void panzershreck::fire() {
    if (animationPlaying()) return;
    flashthemuzzle();
    kick(-0.05f, -0.01f);
    // With no launch point the shot still flashes, kicks and costs a cartridge; only a projectile
    // that was really made adds to m_rockets.
    if (rm::GameObject* at = projectilePos.get())
        if (rm::makeFrom(projectile, engine(), at->transform().position(), at->transform().rotation())) ++m_rockets;
    shotSound(fireAudioSource.get());
    playClip(fireAnim, fireAnimSpeed);
    --currentammo;
    ++m_shots;
    if (currentammo <= 0) reload();
}
