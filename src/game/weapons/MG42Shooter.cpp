/*
 * Fires and reloads a belt-fed gun and keeps the cartridges on its model in step with the count.
 * dryCheck() sets which cartridges show and which one is nextbullet; fire() then hides or shows
 * that one. Both fire() and reload() hold back while a clip plays, so the clips pace the gun.
 */
#include "game/weapons/MG42Shooter.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/weaponkit/KitRayFirer.h"

#include <algorithm>

namespace {
Firearm::Variants beltVariants() {
    Firearm::Variants v;
    v.liveSpread = false;
    v.aimSetsSpread = false;
    v.guardedHandoffs = true;
    v.aimScaledRecoil = true;
    v.crosshairHiddenWhileAimed = true;
    v.cases = Firearm::CaseStyle::PushedPerShot;
    v.flash = Firearm::FlashStyle::SmokePuff;
    return v;
}

void show(const rm::Ref<rm::GameObject>& o, bool on) {
    if (rm::GameObject* g = o.get()) g->setActive(on);
}
} // namespace

MG42Shooter::MG42Shooter() : Firearm(beltVariants()) {
    speed = 1.0f;
    recoil = 5.0f;
    currentammo = clipSize = 20;
    reloadFirstFraction = 0.35f;
    reloadSecondFraction = 0.65f;
}

void MG42Shooter::dryCheck() {
    const rm::Ref<rm::GameObject>* belt[] = {&bullet1, &bullet2, &bullet3, &bullet4, &bullet5};
    if (currentammo >= 5) {
        for (auto* b : belt) show(*b, true);
        // No single cartridge blinks while the belt is full: show() does nothing with an empty
        // reference.
        nextbullet = {};
        return;
    }
    // Four left keeps whatever the belt last showed.
    if (currentammo == 4) return;
    // With 1 to 3 left, cartridge n+1 feeds next (the shots blink it) and
    // those beyond it are gone; empty, the whole belt is.
    const int left = std::max(currentammo, 0);
    // With 3 left, belt[3] (bullet4) becomes the next to feed and the loop hides only bullet5;
    // with 1 left, bullet2 is next and bullet3 to bullet5 go.
    nextbullet = *belt[left];
    for (int i = left > 0 ? left + 1 : 0; i < 5; ++i) show(*belt[i], false);
    if (currentammo > 0) return;
    // The empty click listens to the fire button alone, not its axis.
    rm::InputSystem* in = engine().service<rm::InputSystem>();
    dryCheckWith(in && in->getButton("Fire1"));
}

void MG42Shooter::fire() {
    if (animationPlaying()) {
        show(nextbullet, true);
        return;
    }
    show(nextbullet, false);
    kick(-0.05f, 0.05f);
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    shotSound(fireAudioSource.get(), 0.2f);
    playClip(fireAnim, fireAnimSpeed);
    --currentammo;
    ++m_shots;
    ejectshell(shellejectdelay);
    if (currentammo <= 0) reload();
}

void MG42Shooter::reload() {
    if (animationPlaying() || !canreload || isreloading) return;
    // An empty belt, or one with four or more left, takes the full clip. The same choice sets the
    // sequence's length, so loading keeps time with the animation.
    const std::string& clip = currentammo >= 1 && currentammo <= 3 ? reload2Anim : reloadAnim;
    startSequence(setreload(clipLength(clip)));
    playOn(myAudioSource.get(), reloadSound);
    playClip(clip);
}
