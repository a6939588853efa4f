/*
 * Runs a hand weapon: awake() finds its components, onstart() readies it, and update() poses the
 * model before it reads the buttons. The flag retract links the parts: handOff() raises it while
 * another object has the hands, and update() turns it into a lowered pose and a false canfire.
 * fire() starts the sound and clip at once, and firedelayed() lands the blow later through the ray
 * firer, using the settings onstart() wrote there.
 */
#include "game/weapons/MeleeWeapon.h"

#include "game/player/playercontroller.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/Camera.h"
#include "platform/weaponkit/KitRayFirer.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <algorithm>

void MeleeWeapon::awake() {
    if (rm::GameObject* r = rayfirer.get()) weaponfirer = r->getComponent<rm::KitRayFirer>();
    if (rm::GameObject* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = gameObject().getComponent<rm::LegacyAnimation>();
    onMessage("doNormal", [this] { doNormal(); });
    onMessage("doRetract", [this] { doRetract(); });
}

void MeleeWeapon::start() {
    if (myanimation) myanimation->stop();
    onstart();
}

void MeleeWeapon::onstart() {
    for (rm::AudioSource* s : {myAudioSource.get(), fireAudioSource.get()})
        if (s) s->stop();
    // A retract left set by a hand-off that never finished would keep the weapon lowered, so each
    // readying clears it.
    retract = false;
    if (myanimation) myanimation->stop();
    // Looks again for a firer that awake() did not find, since without one a swing can never hit.
    if (!weaponfirer)
        if (rm::GameObject* r = rayfirer.get()) weaponfirer = r->getComponent<rm::KitRayFirer>();
    // The firer keeps its settings as plain fields, so they are written again at each readying,
    // over whatever was there before.
    if (rm::KitRayFirer* f = weaponfirer) {
        f->inaccuracy = inaccuracy;
        f->damage = damage;
        f->range = range;
        f->force = force;
        f->projectilecount = 1;
    }
    // Once in the weapon's life; a blade has no cartridges, so its entry reads one short.
    if (!inventory)
        if (rm::GameObject* p = player.get())
            if ((inventory = p->getComponent<rm::KitWeaponSelector>())) inventory->addAmmo(-1);
    if (inventory) inventory->showCrosshair(false);
    if (rm::AudioSource* s = myAudioSource.get(); s && readySound) {
        s->setClip(readySound);
        s->setLoop(false);
        s->play();
    }
    if (myanimation && myanimation->hasClip(readyAnim)) myanimation->play(readyAnim);
    canfire = true;
}

// Readies the weapon again in full, with its sound, its clip and the firer's settings.
void MeleeWeapon::doNormal() {
    retract = false;
    onstart();
}

// Only plays the hiding clip; it leaves retract alone, so update() goes on posing the weapon and
// taking input.
void MeleeWeapon::doRetract() {
    if (myanimation && myanimation->hasClip(hideAnim)) myanimation->play(hideAnim);
}

bool MeleeWeapon::input(const char* name) const {
    rm::InputSystem* in = engine().service<rm::InputSystem>();
    return in && (in->getButton(name) || in->getAxis(name) > 0.1f);
}

// False when there is no animation component. Nothing then paces the swings, and a held button
// starts one every frame.
bool MeleeWeapon::animationPlaying() const { return myanimation && myanimation->isPlaying(); }

rm::Vec3 MeleeWeapon::hipPosition() const {
    const rm::Camera* wc = weaponcamera.get();
    return normalposition - rm::Vec3(0.0f, wc ? wc->uprightDrop(normalposition.z) : 0.0f, 0.0f);
}

// Moves at a constant speed and lands exactly on the target. With speed 2 and a frame of 0.02 s
// the step is 0.04, so a target 0.1 away is reached in three frames: 0.04, 0.04, then the last
// 0.02. The test for zero length keeps d / l from dividing by zero.
void MeleeWeapon::moveModelTowards(const rm::Vec3& target, float maxDelta) {
    const rm::Vec3 p = transform().localPosition();
    const rm::Vec3 d = target - p;
    const float l = glm::length(d);
    transform().setLocalPosition(l <= maxDelta || l == 0.0f ? target : p + d / l * maxDelta);
}

void MeleeWeapon::update() {
    rm::Engine& e = engine();
    const float dt = e.time().deltaTime();
    const float step = speed * dt;

    if (inventory) {
        inventory->displayedClip = 0;
        inventory->displayedRounds = false;
    }
    rm::Camera* main = maincamera ? maincamera.get() : rm::Camera::main(e);
    // Eases the view back to normal by a share of the remaining gap: a frame of 0.02 s closes 4 %
    // of it.
    if (main) main->fieldOfView = rm::lerp(main->fieldOfView, normalFOV, 2.0f * dt);
    if (rm::Camera* wc = weaponcamera.get()) wc->fieldOfView = rm::lerp(wc->fieldOfView, weaponnormalFOV, 2.0f * dt);

    // canfire is worked out afresh each frame, so a value set elsewhere lasts only until the next
    // update. Lowering uses its own rate of 5 units a second, not speed, and leaves wantedrotation
    // at its last value.
    if (retract) {
        canfire = false;
        moveModelTowards(retractPos, 5.0f * dt);
    } else {
        canfire = true;
        if (playercontrol && playercontrol->running) {
            moveModelTowards(runposition, step);
            wantedrotation = rm::Vec3(runXrotation, runYrotation, 0.0f);
        } else {
            wantedrotation = rm::Vec3(0.0f);
            moveModelTowards(hipPosition(), step);
        }
    }
    transform().setLocalRotation(rm::nlerp(transform().localRotation(), rm::quatFromEuler(wantedrotation), 3.0f * step));

    // The time of the last throw is kept on the selector, not here, so it outlasts this weapon's
    // own state; throws must be more than a second apart.
    if (input("ThrowGrenade") && !animationPlaying() && inventory && inventory->grenades > 0 &&
        float(e.time().timeSinceLevelLoad()) - inventory->lastGrenadeTime > 1.0f) {
        inventory->lastGrenadeTime = float(e.time().timeSinceLevelLoad());
        startSequence(handOff(grenadethrower, "throwstuff"));
    }
    if (input("Melee") && !animationPlaying()) {
        // handOff() switches the object off when its time is up, so one that is still active is
        // still striking and must not be started again.
        rm::GameObject* m = meleeweapon.get();
        if (!m || !m->activeSelf()) startSequence(handOff(meleeweapon, "melee"));
    }
    if (input("Fire1") && canfire) fire();
}

void MeleeWeapon::fire() {
    if (animationPlaying()) return;
    rm::Random& rnd = engine().random();
    if (rm::AudioSource* s = fireAudioSource.get(); s && !fireSounds.empty()) {
        s->setClip(fireSounds[size_t(rnd.range(0, int(fireSounds.size())))]);
        s->setPitch(0.98f + 0.1f * rnd.value());
        s->play();
    }
    if (myanimation && !fireAnims.empty()) {
        myanimation->defaultClipName = fireAnims[size_t(rnd.range(0, int(fireAnims.size())))];
        myanimation->play();
    }
    ++m_swings;
    // The ray waits for the blow to land. Swings are counted here and strikes in firedelayed(), so
    // a swing cut short shows as a difference between the two.
    startSequence(firedelayed(0.3f));
}

rm::Sequence MeleeWeapon::firedelayed(float waitTime) {
    co_await rm::waitSeconds(waitTime);
    ++m_strikes;
    // A result of 0 from the firer counts as a miss: no hit is counted and no sound plays.
    if (!weaponfirer || weaponfirer->fire() == 0) co_return;
    ++m_hits;
    if (rm::AudioSource* s = myAudioSource.get(); s && hitSound) s->playOneShot(hitSound);
}

rm::Sequence MeleeWeapon::handOff(rm::Ref<rm::GameObject> target, const char* message) {
    rm::GameObject* t = target.get();
    // Leaves before retract is raised; raising it first would keep the weapon down with nothing to
    // bring it back.
    if (!t) co_return;
    retract = true;
    // The object is switched on before the message goes out, so that it is active when it has to
    // act on it.
    t->setActive(true);
    t->broadcastMessage(message);
    // The default clip sets how long the hands are away. Without an animation or a clip the length
    // stays 0, and the weapon comes back after an empty wait.
    float length = 0.0f;
    if (auto* anim = t->getComponent<rm::LegacyAnimation>())
        if (const rm::AnimationClip* c = anim->defaultClip()) length = c->length;
    co_await rm::waitSeconds(length);
    retract = false;
    // Looked up again because the object may have been destroyed during the wait.
    if (rm::GameObject* still = target.get()) still->setActive(false);
}

void MeleeWeapon::describe(rm::Describer& d) const {
    d.field("swings", m_swings);
    d.field("strikes", m_strikes);
    d.field("hits", m_hits);
    d.field("retract", retract);
}
