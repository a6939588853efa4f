/*
 * Each unpaused frame, update() turns input and the camera's yaw into moveDirection, through
 * either a ladder or a walking branch, then handles death, eye height, the capsule move, landing
 * damage, regeneration and the health display, in that order. moveDirection persists between
 * frames, which is how vertical speed builds up during a fall. awake() caches the sibling
 * components, and update() tests them for null before use. Damage() changes hitpoints at once, but
 * death is decided only in update().
 */
#include "game/player/playercontroller.h"

#include "game/effects/BloodScreen.h"
#include "game/player/playerrotate.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <algorithm>
#include <cmath>

namespace {

rm::Color lerpColor(const rm::Color& a, const rm::Color& b, float t) {
    return rm::Color(rm::lerp(a.r, b.r, t), rm::lerp(a.g, b.g, t), rm::lerp(a.b, b.b, t), rm::lerp(a.a, b.a, t));
}

// Idle input gives a zero vector, and dividing that by its length would put NaN into the move, so
// lengths up to 1e-6 return zero.
rm::Vec3 normalizedOrZero(const rm::Vec3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : rm::Vec3(0.0f);
}

// The animators' speed is damped against a fixed step, not the frame time.
constexpr float kDampStep = 0.8f;

} // namespace

int playercontroller::shownHealth(float hp) { return int(std::nearbyint(hp)); }

void playercontroller::awake() {
    // A separate object carries just the camera's yaw, so looking up or down never tilts the
    // walking direction.
    rm::GameObject* ref = engine().createObject(gameObject().name() + "Reference");
    reference = ref;
    if (rm::GameObject* w = weaponroot.get()) weaponanimator = w->getComponent<rm::Animator>();
    if (rm::GameObject* h = head.get()) headanimator = h->getComponent<rm::Animator>();
    controller = gameObject().getComponent<rm::CharacterController>();
    rotatescript = gameObject().getComponent<playerrotate>();
    inventory = gameObject().getComponent<rm::KitWeaponSelector>();
    damageEffect = gameObject().getComponentInChildren<BloodScreen>(true);
    if (rm::GameObject* h = hearticon.get()) heartanim = h->getComponent<rm::LegacyAnimation>();
    onMessage("Damage", [this](const rm::MessageArg& a) { Damage(a.asFloat()); });
}

void playercontroller::start() {
    speed = normalspeed;
    UiColor = normalUiColor;
    if (rm::Text* t = healthtext.get()) t->color = UiColor;
    if (rm::GameObject* h = hearticon.get())
        if (auto* img = h->getComponent<rm::Image>()) img->color = UiColor;
    cameranextposition = camerahighposition;
}

void playercontroller::onDestroy() {
    // awake() created this object apart from the body, so it is destroyed explicitly here.
    if (rm::GameObject* r = reference.get()) engine().destroy(r);
}

void playercontroller::setSpeedParams(rm::Animator* a, float value) {
    if (a) a->setFloat("speed", value, dampTime, kDampStep);
}

void playercontroller::update() {
    rm::Engine& e = engine();
    // Paused: the pad's B that closes the dialog must not crouch, nor a held Jump jump.
    if (e.time().timeScale() <= 0.0f) return;
    const float dt = e.time().deltaTime();
    const float now = float(e.time().time());
    rm::InputSystem* in = e.service<rm::InputSystem>();
    auto button = [in](const char* n) { return in && in->getButton(n); };
    rm::Transform& self = transform();

    // 1. The camera's yaw orients the move.
    rm::GameObject* cam = mycamera.get();
    if (rm::GameObject* ref = reference.get()) {
        const float yaw = cam ? cam->transform().eulerAngles().y : self.eulerAngles().y;
        ref->transform().setRotation(rm::quatFromEuler(rm::Vec3(0.0f, yaw, 0.0f)));
        forward = ref->transform().forward();
    }
    right = rm::Vec3(forward.z, 0.0f, -forward.x);

    // 2. Input and the capsule's own-axes velocity.
    const float h = in ? in->getAxisRaw("Horizontal") : 0.0f;
    const float v = in ? in->getAxisRaw("Vertical") : 0.0f;
    // Sampled before this frame's move, and kept so that the landing test after the move can see
    // the change from airborne to grounded.
    const bool grounded = controller && controller->isGrounded();
    localvelocity = controller ? self.inverseTransformDirection(controller->velocity()) : rm::Vec3(0.0f);
    rm::Animator* wa = weaponanimator.get();
    rm::Animator* ha = headanimator.get();

    // Touching the ground or losing canclimb drops the body into the walking branch even while
    // climbladder is still set.
    if (climbladder && !grounded && canclimb) {
        // 3. On the ladder: pulled onto its axis, moved along it, no gravity.
        crouching = false;
        if (inventory) inventory->hideWeapons = true;
        airTime = 0.0f;
        const rm::Vec3 d = ladderposition - self.position();
        // The pull has unit length, so its speed is climbspeed at any distance; within 0.05 it is
        // dropped, which avoids jitter around the axis and normalizing a zero vector.
        addVector = glm::length(d) > 0.05f ? glm::normalize(d) : rm::Vec3(0.0f);
        if (rotatescript) rotatescript->climb = true;
        targetDirection = normalizedOrZero(v * climbdirection);
        // The sign of the camera's local quaternion w picks the direction. With the default
        // climbdirection (0,-1,0) and v = 1, a positive w turns the downward target into (0,1,0),
        // so the body climbs; otherwise it descends.
        if (cam && cam->transform().localRotation().w > 0.0f) targetDirection = -targetDirection;
        // Assigning the whole vector discards any fall speed gathered before the ladder was
        // caught.
        moveDirection = (targetDirection + addVector) * climbspeed;
        if (ha) {
            ha->setBool("jump", false);
            ha->setBool("grounded", true);
            setSpeedParams(ha, glm::length(localvelocity) * 2.5f);
        }
    } else {
        // 4. Walking.
        if (inventory) inventory->hideWeapons = false;
        if (rotatescript) rotatescript->climb = false;
        // Normalizing keeps diagonals from being faster: h = v = 1 would otherwise give a length
        // of about 1.41.
        targetDirection = normalizedOrZero(h * right + v * forward);
        targetVelocity = targetDirection;
        if (grounded) {
            airTime = 0.0f;
            if (in && in->getButtonDown("Crouch")) crouchcheck();
            const float height = crouching ? crouchHeight : normalHeight;
            canrun = canrun2 = !crouching;
            cameranextposition = crouching ? cameralowposition : camerahighposition;
            if (controller) {
                if (controller->height() != height) controller->setHeight(height);
                // Centring at half the height keeps the capsule's bottom at the body's origin:
                // height 2 gives 1, height 1 gives 0.5.
                const rm::Vec3 centre(0.0f, height * 0.5f, 0.0f);
                if (controller->center() != centre) controller->setCenter(centre);
            }
            const bool jump = button("Jump") && now > nextjump;
            if (jump) {
                nextjump = now + jumpinterval;
                moveDirection.y = jumpHeight;
                if (crouching) crouchcheck();
            }
            for (rm::Animator* a : {wa, ha})
                if (a) a->setBool("jump", jump);
        } else {
            airTime += dt;
            moveDirection.y -= gravity * dt;
            // Pushed forward on every airborne frame, so the jumpinterval wait effectively counts
            // from landing.
            nextjump = now + jumpinterval;
            if (rm::AudioSource* s = myAudioSource.get()) s->pause();
        }
        // Needing measured forward speed, not just the button, ends a run against a wall or when
        // backing up. In the air this method leaves canrun and canrun2 at their last grounded
        // values.
        running = button("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
        speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
        if (respondstoInput) {
            // Speed changes are eased: at dt = 0.02, going from 4 to 8 covers 4% of the gap,
            // giving 4.16 after one frame.
            wantedspeed = rm::lerp(wantedspeed, speed, 2.0f * dt);
            targetVelocity *= wantedspeed;
            moveDirection.z = rm::lerp(moveDirection.z, targetVelocity.z, inputsmoothspeed);
            moveDirection.x = rm::lerp(moveDirection.x, targetVelocity.x, inputsmoothspeed);
        } else {
            moveDirection.x = moveDirection.z = 0.0f;
        }
        for (rm::Animator* a : {wa, ha})
            if (a) {
                a->setBool("grounded", grounded);
                setSpeedParams(a, glm::length(localvelocity));
            }
    }

    // 5. Death: the corpse takes the body's place at the end of the frame.
    if (hitpoints <= 0.0f && !m_dead) {
        // update() carries on after the destroy call, and the flag keeps a second corpse from
        // being made.
        m_dead = true;
        rm::makeFrom(Deadplayer, e, self.position(), self.rotation());
        e.destroy(&gameObject());
    }

    // 6. The eyes settle to standing or crouched height.
    if (cam) {
        rm::Vec3 p = cam->transform().localPosition();
        cameranewpositionY = rm::lerp(p.y, cameranextposition, dt * 4.0f);
        cameranewposition = rm::Vec3(p.x, cameranewpositionY, p.z);
        cam->transform().setLocalPosition(cameranewposition);
    }

    // 7-8. Move, then hurt a hard landing.
    if (controller) {
        controller->move(moveDirection * dt);
        const bool nowGrounded = controller->isGrounded();
        // airTime still holds the whole fall, since the next grounded frame is what resets it.
        // With falldamage 5, a 3-second fall costs 3 * 5 * 2 = 30; the default falldamage of 0
        // costs nothing. The death test for this damage comes in the next update, after
        // regeneration.
        if (!grounded && nowGrounded && airTime > falltreshold) Damage(airTime * falldamage * 2.0f);
        prevGrounded = nowGrounded;
    }

    // 9. Regeneration (no upper clamp: one frame's gain may pass the maximum).
    if (hitpoints < maxhitpoints) hitpoints += regen * dt;

    // 10. Readout, heart and blood.
    const float f = maxhitpoints != 0.0f ? (maxhitpoints - hitpoints) / maxhitpoints : 0.0f;
    const rm::Color c = lerpColor(UiColor, damageUiColor, rm::clamp01(f));
    if (rm::Text* t = healthtext.get()) {
        t->text = std::to_string(shownHealth(hitpoints));
        t->color = c;
    }
    if (rm::GameObject* hi = hearticon.get())
        if (auto* img = hi->getComponent<rm::Image>()) img->color = c;
    // Written afresh each frame, so the extra blend added by Damage() lasts only until this line
    // next runs.
    if (BloodScreen* b = damageEffect.get()) b->blendamount = f;
    if (rm::LegacyAnimation* ha2 = heartanim.get()) {
        ha2->setSpeed("heartpump", f * 2.0f + 1.0f);
        if (!ha2->isPlaying("heartpump") && ha2->hasClip("heartpump")) ha2->play("heartpump");
    }
}

void playercontroller::Damage(float damage) {
    const float before = hitpoints;
    if (BloodScreen* b = damageEffect.get()) {
        // The blood jumps by the hit's share of the health held before it: 20 damage at 50 health
        // adds 0.4, capped at 1.
        const float raise = before != 0.0f ? damage / before : 1.0f;
        b->blendamount += rm::clamp01(std::isnan(raise) ? 0.0f : raise);
    }
    hitpoints -= damage;
    if (rm::GameObject* rc = recoilCamera.get()) rc->sendMessage("dorecoil", damage / 3.0f);
    rm::AudioSource* s = myAudioSource.get();
    const int n = int(hurtsounds.size());
    // Two clips at least: the one just played sits at 0 and is never picked twice running.
    if (s && !s->isPlaying() && hitpoints >= 0.0f && n >= 2) {
        const int i = engine().random().range(1, n);
        s->setClip(hurtsounds[size_t(i)]);
        s->setPitch(engine().random().range(0.9f, 1.1f));
        s->play();
        // With clips A, B, C, drawing index 2 plays C and leaves C, B, A, so the next draw is
        // between B and A.
        std::swap(hurtsounds[size_t(i)], hurtsounds[0]);
        ++m_hurtPlayed;
    }
}

// Toggles the stance unless a ray of length 2.2 going up from the body's position hits something
// else in mask. Because it can leave crouching unchanged, callers must read the flag afterwards
// instead of assuming it flipped.
void playercontroller::crouchcheck() {
    const rm::Vec3 origin = transform().position();
    for (const rm::RaycastHit& hit : rm::Physics::raycastAll(engine(), origin, rm::kUp, 2.2f, mask)) {
        if (hit.gameObject == &gameObject()) continue;  // our own capsule
        return;  // a ceiling: neither up nor down
    }
    crouching = !crouching;
}

void playercontroller::describe(rm::Describer& d) const {
    d.field("hitpoints", hitpoints);
    d.field("health", shownHealth(hitpoints));
    d.field("crouching", crouching);
    d.field("running", running);
    d.field("climbing", climbladder && canclimb && !(controller && controller->isGrounded()));
    d.field("airTime", airTime);
    d.field("hurtSounds", m_hurtPlayed);
}
