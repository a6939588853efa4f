/*
 * Drives a gun from update(), which reads the input, eases the pose and cameras, and starts timed
 * sequences for what outlasts a frame: flash, reload, thrown case and hand-off. Sequences and
 * update() meet in shared flags: isreloading bars firing and a second reload, retract overrides
 * the pose, and canaim and canfire gate the aim and the trigger. awake() finds the components,
 * start() fixes the clip size, and onstart() readies the gun, then and on every doNormal message.
 */
#include "game/weapons/Firearm.h"

#include "game/player/playercontroller.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/weaponkit/KitCameraRotator.h"
#include "platform/weaponkit/KitRayFirer.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <algorithm>

void Firearm::awake() {
    if (rm::GameObject* r = rayfirer.get()) weaponfirer = r->getComponent<rm::KitRayFirer>();
    if (rm::GameObject* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = gameObject().getComponent<rm::LegacyAnimation>();
    if (rm::GameObject* rc = recoilCamera.get()) cameracontroller = rc->getComponent<rm::KitCameraRotator>();
    onMessage("doNormal", [this] { doNormal(); });
    onMessage("doRetract", [this] { doRetract(); });
    // The number sent replaces the reserve; it is not added to it.
    onMessage("pickAmmo", [this](const rm::MessageArg& a) { pickAmmo(a.asInt()); });
}

void Firearm::start() {
    // The clip's size is whatever the gun starts loaded with, so a clipSize set beforehand is
    // overwritten: starting with 8 means reloads fill up to 8.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (myanimation) myanimation->stop();
    onstart();
}

void Firearm::onReadying() {
    for (rm::AudioSource* s : {myAudioSource.get(), fireAudioSource.get()})
        if (s) s->stop();
}

void Firearm::onstart() {
    onReadying();
    if (!weaponfirer)
        if (rm::GameObject* r = rayfirer.get()) weaponfirer = r->getComponent<rm::KitRayFirer>();
    if (rm::KitRayFirer* f = weaponfirer) {
        // These figures are copied at each readying, so a later change to damage or range waits
        // for the next one. Only inaccuracy is also refreshed each frame, when liveSpread is set.
        f->inaccuracy = inaccuracy;
        f->damage = damage;
        f->range = range;
        f->force = force;
        f->projectilecount = projectilecount;
    }
    // Once in the gun's life: its reserve joins the selector's table.
    if (!inventory)
        if (rm::GameObject* p = player.get())
            if ((inventory = p->getComponent<rm::KitWeaponSelector>())) inventory->addAmmo(ammo);
    if (inventory) inventory->showCrosshair(false);
    if (myanimation) myanimation->stop();
    // With isreloading still set the readying ends here, without the ready clip and without giving
    // back canaim and canfire.
    if (isreloading) return;
    onReadied();
    playOn(myAudioSource.get(), readySound);
    playClip(readyAnim);
    canaim = canfire = true;
}

void Firearm::doRetract() { playClip(hideAnim); }

bool Firearm::input(const char* name) const {
    rm::InputSystem* in = engine().service<rm::InputSystem>();
    return in && (in->getButton(name) || in->getAxis(name) > 0.1f);
}

bool Firearm::animationPlaying() const { return myanimation && myanimation->isPlaying(); }

float Firearm::clipLength(const std::string& clip) const {
    // A missing clip counts as 0 s long, so waits built on it have no length.
    return myanimation && myanimation->hasClip(clip) ? myanimation->length(clip) : 0.0f;
}

void Firearm::playClip(const std::string& clip, float clipSpeed) {
    if (!myanimation || !myanimation->hasClip(clip)) return;
    myanimation->setSpeed(clip, clipSpeed);
    myanimation->play(clip);
}

void Firearm::playOn(rm::AudioSource* source, const rm::AudioClipPtr& clip, float pitch) {
    if (!source || !clip) return;
    source->setClip(clip);
    source->setLoop(false);
    source->setVolume(1.0f);
    source->setPitch(pitch);
    source->play();
}

rm::Vec3 Firearm::hipPosition() const {
    const rm::Camera* wc = weaponcamera.get();
    return normalposition - rm::Vec3(0.0f, wc ? wc->uprightDrop(normalposition.z) : 0.0f, 0.0f);
}

rm::Vec3 Firearm::aimPosition() const {
    const rm::Camera* wc = weaponcamera.get();
    return aimposition - rm::Vec3(0.0f, wc && !aimsDownSights ? wc->uprightDrop(aimposition.z) : 0.0f, 0.0f);
}

void Firearm::moveModelTowards(const rm::Vec3& target, float maxDelta) {
    const rm::Vec3 p = transform().localPosition();
    const rm::Vec3 d = target - p;
    const float l = glm::length(d);
    // Lands exactly on the target once it is within reach, so the model cannot overshoot: from 0.5
    // away with maxDelta 0.2 it moves 0.2, 0.2, then the last 0.1.
    transform().setLocalPosition(l <= maxDelta || l == 0.0f ? target : p + d / l * maxDelta);
}

void Firearm::kick(float minZ, float maxZ) {
    rm::Vec3 p = transform().localPosition();
    // Nothing here undoes the shift; the moveModelTowards() calls in update() bring the model back
    // to its pose.
    p.z += engine().random().range(minZ, maxZ);
    transform().setLocalPosition(p);
    if (cameracontroller) cameracontroller->recoil(recoil);
}

void Firearm::shotSound(rm::AudioSource* source, float pitchSpread) {
    const float pitch = 0.9f + pitchSpread * engine().random().value();
    if (source && fireSound) {
        source->setClip(fireSound);
        source->setPitch(pitch);
        source->play();
    }
}

void Firearm::update() {
    rm::Engine& e = engine();
    // A stopped clock (the pause) holds the gun too: no shot, reload or throw from a held trigger.
    if (e.time().timeScale() <= 0.0f) return;
    const float dt = e.time().deltaTime();
    const float step = speed * dt;

    // 1. The reload button.
    if (m_variants.reloadButton && input("Reload") && currentammo != clipSize && ammo > 0) reload();

    // 2. Fields of view.
    rm::Camera* main = maincamera ? maincamera.get() : rm::Camera::main(e);
    // Covers a share of the remaining gap each frame: at dt 0.02 that is 4 %, so 65 heading for 45
    // first becomes 64.2. The targets are set in the pose step below, so a change shows one frame
    // later.
    if (main) main->fieldOfView = rm::lerp(main->fieldOfView, nextField, 2.0f * dt);
    if (rm::Camera* wc = weaponcamera.get()) wc->fieldOfView = rm::lerp(wc->fieldOfView, weaponnextfield, 2.0f * dt);

    // 3-4. Spread and the shown clip.
    if (m_variants.liveSpread && weaponfirer) weaponfirer->inaccuracy = inaccuracy;
    if (inventory) {
        inventory->displayedClip = currentammo;
        inventory->displayedRounds = true;
    }

    // 5-6. Hand-offs.
    const bool guardOk = !m_variants.guardedHandoffs || canfire;
    // The one-second gap is measured from a time kept in the selector, so changing guns does not
    // reset it. The grenade count is only tested here, not lowered.
    if (input("ThrowGrenade") && !animationPlaying() && inventory && inventory->grenades > 0 && guardOk &&
        float(e.time().timeSinceLevelLoad()) - inventory->lastGrenadeTime > 1.0f) {
        inventory->lastGrenadeTime = float(e.time().timeSinceLevelLoad());
        startSequence(setThrowGrenade());
    }
    if (input("Melee") && !animationPlaying() && guardOk) startSequence(setMelee());

    // 7. Pose: retracted wins over running, running over aiming.
    const bool isRunning = playercontrol && playercontrol->running;
    m_aiming = false;
    if (retract) {
        // No branch here gives canaim back; the end of a hand-off, a reload or a readying does.
        // canfire returns by itself in the last branch.
        canaim = canfire = false;
        retractedPose(step);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else if (isRunning) {
        canfire = false;
        moveModelTowards(runposition, step);
        wantedrotation = rm::Vec3(runXrotation, runYrotation, 0.0f);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        // Granted before dryCheck(), which takes it away again when clip and reserve are both
        // empty. In the other order an empty gun would still fire.
        canfire = true;
        wantedrotation = rm::Vec3(0.0f);
        if (input("Aim") && canaim) {
            m_aiming = true;
            // Reaches the ray firer in the next frame, because the liveSpread copy above has
            // already run.
            if (m_variants.aimSetsSpread) inaccuracy = spreadAim;
            moveModelTowards(aimPosition(), step);
            nextField = aimFOV;
            weaponnextfield = weaponaimFOV;
            // With aimScaledRecoil on, recoil is rewritten here and below, so another value set on
            // the gun does not last.
            if (m_variants.aimScaledRecoil) recoil = 1.0f;
        } else {
            if (m_variants.aimSetsSpread) inaccuracy = spreadNormal;
            moveModelTowards(hipPosition(), step);
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
            if (m_variants.aimScaledRecoil) recoil = 5.0f;
        }
    }

    // 8. Towards the pose's angles.
    transform().setLocalRotation(rm::nlerp(transform().localRotation(), rm::quatFromEuler(wantedrotation), 3.0f * step));

    // 8b. Under the cheek once nine tenths of the way up to the sights.
    if (!underTheCheek.empty()) {
        const float span = glm::length(aimPosition() - hipPosition());
        const float left = glm::length(aimPosition() - transform().localPosition());
        // With 0.3 between hip and aim poses, the pieces go once less than 0.03 is left. A zero
        // span hides nothing, and the loop calls setActive only on a change.
        const bool cheek = m_aiming && aimsDownSights && span > 0.0f && left < 0.1f * span;
        for (const auto& piece : underTheCheek)
            if (rm::GameObject* o = piece.get(); o && o->activeSelf() == cheek) o->setActive(!cheek);
    }

    // 9. A dry clip.
    dryCheck();

    // 10. Fire, with the crosshair up.
    if (!isreloading && canfire) {
        // The target field of view stands for being aimed, so a gun that hides its crosshair needs
        // weaponaimFOV and weaponnormalFOV to differ, or it would stay hidden.
        if (inventory)
            inventory->showCrosshair(!m_variants.crosshairHiddenWhileAimed || weaponnextfield != weaponaimFOV);
        // Called on every frame the trigger is held; fire() itself turns away calls that come
        // while a clip plays.
        if (input("Fire1")) fire();
    } else if (inventory) {
        inventory->showCrosshair(false);
    }
}

void Firearm::retractedPose(float step) { moveModelTowards(retractPos, 2.0f * step); }

void Firearm::dryCheck() { dryCheckWith(input("Fire1")); }

void Firearm::dryCheckWith(bool fireHeld) {
    if (currentammo > 0) return;
    if (ammo > 0) {
        // A pickup must start the reload even if the empty click had held it back.
        canreload = true;
        reload();
        return;
    }
    canfire = canreload = false;
    rm::AudioSource* s = myAudioSource.get();
    // A held trigger clicks again only once myAudioSource is quiet, so clicks do not pile up frame
    // by frame. With no source, each held frame counts as a click. canreload stays false only
    // after a frame that clicked.
    if (!fireHeld) canreload = true;
    else if (s && s->isPlaying()) canreload = true;
    else {
        ++m_emptyClicks;
        if (s && emptySound) s->playOneShot(emptySound);
    }
}

void Firearm::fire() {
    if (animationPlaying()) return;
    kick(-0.05f, -0.01f);
    // Must come before the count drops: DBshotgun's override picks its barrel from the count
    // before the shot.
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    shotSound(fireAudioSource.get());
    // The clip's speed sets the rate of fire, since its end frees the next shot: at 1.1 a 0.55 s
    // clip holds the gun for 0.5 s.
    playClip(fireAnim, fireAnimSpeed);
    --currentammo;
    ++m_shots;
    if (m_variants.cases == CaseStyle::PushedPerShot || m_variants.cases == CaseStyle::TumblingPerShot)
        ejectshell(shellejectdelay);
    // While the shot clip plays, reload() turns this call away; dryCheck() asks again every frame
    // and starts the reload once the clip ends. A gun without a shot clip can reload at once.
    if (currentammo <= 0) reload();
}

void Firearm::flashthemuzzle() {
    startSequence(flash(muzzle, m_variants.flash == FlashStyle::SmokePuff ? muzzlesmoke : particlesmuzzle, m_variants.flash));
}

rm::Sequence Firearm::flash(rm::Ref<rm::GameObject> muzzleObject, rm::Ref<rm::GameObject> smoke, FlashStyle style) {
    if (rm::GameObject* s = smoke.get()) {
        if (style == FlashStyle::SmokePuff) {
            if (auto* ps = s->getComponent<rm::ParticleSystem>()) ps->emit(1);
        } else {
            for (rm::ParticleSystem* ps : s->getComponentsInChildren<rm::ParticleSystem>(true)) ps->emit();
        }
    }
    rm::GameObject* m = muzzleObject.get();
    // The smoke is already out by now, so a gun without a muzzle object loses only the flash.
    if (!m) co_return;
    m->transform().setLocalEulerAngles(rm::Vec3(0.0f, 0.0f, engine().random().range(0.0f, 360.0f)));
    m->setActive(true);
    co_await rm::waitSeconds(0.05f);
    if (rm::GameObject* still = muzzleObject.get()) still->setActive(false);
}

void Firearm::reload() {
    // The isreloading test keeps two sequences from drawing on the reserve together, even if the
    // clip ends before its sequence.
    if (animationPlaying() || !canreload || isreloading) return;
    startSequence(setreload(clipLength(reloadAnim)));
    playOn(myAudioSource.get(), reloadSound);
    playClip(reloadAnim);
}

// Each call needs unlockAfterReload() at the end of the same sequence, or climbing and weapon
// changes stay barred.
void Firearm::lockForReload() {
    if (playercontrol) playercontrol->canclimb = false;
    if (inventory) inventory->canSwitch = false;
    isreloading = true;
    canaim = false;
}

void Firearm::unlockAfterReload() {
    isreloading = false;
    canaim = true;
    if (inventory) inventory->canSwitch = true;
    if (playercontrol) playercontrol->canclimb = true;
}

// Checks neither the reserve nor the room in the clip, so callers must test first, as the Kar98's
// loop does with ammo > 0.
void Firearm::loadOne() {
    --ammo;
    ++currentammo;
    if (inventory) inventory->setAmmo(ammo);
}

rm::Sequence Firearm::setreload(float waitTime) {
    lockForReload();
    // The two fractions should add up to 1 for the lock to end with the clip: a 2 s clip at the
    // defaults loads at 1 s and unlocks at 2 s.
    co_await rm::waitSeconds(waitTime * reloadFirstFraction);
    // Whatever was left in the clip is lost: the clip fills from the reserve alone.
    const int n = std::min(clipSize, ammo);
    // With clipSize 20, 5 left and 12 in reserve, the clip ends at 12 and the reserve at 0.
    currentammo = n;
    ammo -= n;
    if (inventory) inventory->setAmmo(ammo);
    co_await rm::waitSeconds(waitTime * reloadSecondFraction);
    unlockAfterReload();
}

void Firearm::ejectshell(float waitTime) { startSequence(ejectSequence(waitTime)); }

rm::Sequence Firearm::ejectSequence(float waitTime) {
    co_await rm::waitSeconds(waitTime);
    // Looked up after the wait, so the case leaves from where the gun is by then; with no place
    // set, none is made or counted.
    rm::GameObject* at = casePosition();
    if (!at) co_return;
    const rm::Vec3 pos = at->transform().position();
    const rm::Quat rot = at->transform().rotation();
    switch (m_variants.cases) {
    case CaseStyle::PushedPerShot:
        if (rm::GameObject* c = rm::makeFrom(shell, engine(), pos, rot)) {
            ++m_cases;
            if (auto* rb = c->getComponent<rm::Rigidbody>()) {
                rb->addRelativeForce(rm::Vec3(30.0f, 80.0f, 0.0f));
                rb->addRelativeTorque(rm::Vec3(500.0f, 20.0f, 800.0f));
            }
        }
        break;
    case CaseStyle::TumblingPerShot: {
        rm::GameObject* c = rm::makeFrom(shell, engine(), pos, rot);
        if (!c) co_return;
        ++m_cases;
        rm::Ref<rm::GameObject> ref(c);
        // The push waits one frame, so the case is looked up again through ref in case it has gone
        // meanwhile.
        co_await rm::nextFrame();
        if (rm::GameObject* still = ref.get()) {
            if (auto* rb = still->getComponent<rm::Rigidbody>()) {
                rb->addRelativeForce(rm::Vec3(60.0f, 70.0f, 0.0f));
                rb->addRelativeTorque(rm::Vec3(500.0f, 20.0f, 800.0f));
            }
            still->transform().setLocalRotation(transform().localRotation() *
                                                rm::angleAxis(engine().random().range(-90.0f, 90.0f), rm::kUp));
        }
        break;
    }
    // clipSize 6 with 2 left throws 4. Cartridges loaded before the wait ends lower that number.
    case CaseStyle::AtReload:
        // One case for each cartridge fired, counted when the wait ends.
        for (int i = 0; i < clipSize - currentammo; ++i)
            if (rm::makeFrom(shell, engine(), pos, rot)) ++m_cases;
        break;
    case CaseStyle::None: break;
    }
}

rm::Sequence Firearm::setThrowGrenade() { return handOff(grenadethrower, "throwstuff"); }

rm::Sequence Firearm::setMelee() {
    rm::GameObject* m = meleeweapon.get();
    if (m && m->activeSelf()) return handOff({}, nullptr);  // the strike is still out: ignored
    return handOff(meleeweapon, "melee");
}

// The early exit comes before retract is set, so a missing target does not lower the gun.
rm::Sequence Firearm::handOff(rm::Ref<rm::GameObject> target, const char* message) {
    rm::GameObject* t = target.get();
    if (!t || !message) co_return;
    if (m_variants.guardedHandoffs) canfire = false;
    retract = true;
    t->setActive(true);
    t->broadcastMessage(message);
    // A target without an animation or default clip leaves this at 0, and the gun comes back up
    // after a wait of no length.
    float length = 0.0f;
    if (auto* anim = t->getComponent<rm::LegacyAnimation>())
        if (const rm::AnimationClip* c = anim->defaultClip()) length = c->length;
    co_await rm::waitSeconds(length);
    retract = false;
    canaim = true;
    if (m_variants.guardedHandoffs) canfire = true;
    if (rm::GameObject* still = target.get()) still->setActive(false);
}

void Firearm::describe(rm::Describer& d) const {
    d.field("clip", currentammo);
    d.field("reserve", ammo);
    d.field("clipSize", clipSize);
    d.field("reloading", isreloading);
    d.field("aiming", m_aiming);
    d.field("retract", retract);
    d.field("shots", m_shots);
    d.field("cases", m_cases);
    d.field("emptyClicks", m_emptyClicks);
}
