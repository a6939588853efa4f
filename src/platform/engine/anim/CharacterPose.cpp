/*
 * Turns the animator's layer 0 state and a few parameters into bone rotations for a figure that
 * has no clips. Each `pose` call starts from zero offsets and layers gait, aim, recoil, crouch,
 * flinch and fall in that order, so a later layer works on the result of the earlier ones. The sum
 * is written over a rest pose captured once at binding. `solveIk` then bends the transforms `pose`
 * has just written, so it has to run second. Only the gait and breath phases and the two
 * bool-driven blends carry over from call to call.
 */
#include "platform/engine/anim/CharacterPose.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/TwoBoneIk.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace rm {

namespace {

constexpr size_t kBones = FigureRig::kBoneCount;
constexpr float kTau = 6.28318530718f;

size_t at(FigureBone b) {
    return size_t(b);
}

// Euler offsets per bone from the rest pose, degrees, and the hips' shift.
// A limb hangs along -Y: a negative X turn swings it forward, a positive one back.
struct Pose {
    std::array<Vec3, kBones> euler{};
    Vec3 hips{0.0f};
};

// Blends Euler angles component by component, and the hips' shift with them. The negated test also
// sends a NaN weight to `a`.
Pose mix(const Pose& a, const Pose& b, float w) {
    if (!(w > 0.0f))
        return a;
    if (w >= 1.0f)
        return b;
    Pose out;
    for (size_t i = 0; i < kBones; ++i)
        out.euler[i] = glm::mix(a.euler[i], b.euler[i], w);
    out.hips = glm::mix(a.hips, b.hips, w);
    return out;
}

enum class Kind { Base, Aim, Fire, Crouch, Hit, Death };

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter: `std::tolower` is undefined for negative values, which a plain char may
    // hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Kind kindOf(std::string_view tag, std::string_view name) {
    // A tag hides the name completely: a state named "Aim" with the tag "Upper" is Base. The whole
    // word must match, so "AimWalk" is Base too.
    const std::string_view key = tag.empty() ? name : tag;
    auto any = [&](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return equalsNoCase(key, w); });
    };
    if (any({"Aim", "Aiming"}))
        return Kind::Aim;
    if (any({"Fire", "Shoot", "Attack"}))
        return Kind::Fire;
    if (any({"Crouch", "Crouching"}))
        return Kind::Crouch;
    if (any({"Hit", "Hurt"}))
        return Kind::Hit;
    if (any({"Death", "Die", "Dead"}))
        return Kind::Death;
    return Kind::Base;
}

// What the states say, blended over a cross-fade.
struct StateMix {
    // Indexed by Kind, so a new enumerator needs all three arrays enlarged.
    float weight[6] = {};
    float time[6] = {}; // normalised time of the heavier state of each kind
    float heaviest[6] = {};

    void add(Kind k, float w, float t) {
        const size_t i = size_t(k);
        weight[i] += w;
        // Both states of a cross-fade can be of one kind. With weights 0.3 and 0.7 the kind weighs
        // 1 and takes its time from the 0.7 state; on a tie the state added first keeps it.
        if (w > heaviest[i]) {
            heaviest[i] = w;
            time[i] = t;
        }
    }
    float w(Kind k) const { return std::clamp(weight[size_t(k)], 0.0f, 1.0f); }
    float t(Kind k) const { return time[size_t(k)]; }
};

float smoothstep01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

} // namespace

void CharacterPose::start() {
    bind();
}

bool CharacterPose::bind() {
    if (m_bound)
        return true;
    if (!attached())
        return false;
    if (rig.empty())
        rig = FigureRig::find(gameObject());
    // The rest must be read before any pose is written, otherwise the offsets would become part of
    // it. Bones the rig lacks stay invalid and are skipped when posing.
    for (size_t i = 0; i < kBones; ++i) {
        Transform* t = rig.transform(FigureBone(i));
        if (!t)
            continue;
        m_rest[i].position = t->localPosition();
        m_rest[i].rotation = t->localRotation();
        m_rest[i].valid = true;
    }
    // An empty rig leaves this false, so the next `pose` call searches again.
    m_bound = !rig.empty();
    return m_bound;
}

void CharacterPose::pose(const Animator& animator, float dt) {
    if (!bind())
        return;

    StateMix states;
    const AnimatorMachine& m = animator.machine();
    // The two weights sum to 1: at progress 0.25 the current state counts 0.75 and the next 0.25.
    const float p = m.transitionProgress(0);
    states.add(kindOf(m.currentStateTag(0), m.currentStateName(0)), m.isInTransition(0) ? 1.0f - p : 1.0f,
               m.normalizedTime(0));
    if (m.isInTransition(0))
        states.add(kindOf(m.nextStateTag(0), m.nextStateName(0)), p, m.nextNormalizedTime(0));

    // A negative dt counts as zero, so neither blends nor phases run backwards.
    const float step = std::max(0.0f, dt);
    m_aimParam = moveTowards(m_aimParam, animator.getBool(aimParameter) ? 1.0f : 0.0f, overlayRate * step);
    m_crouchParam = moveTowards(m_crouchParam, animator.getBool(crouchParameter) ? 1.0f : 0.0f, overlayRate * step);

    // Locomotion: one cycle of two steps per stride length travelled.
    const float speed = std::fabs(animator.getFloat(speedParameter));
    // The floor keeps the division below finite for a zero or negative stride.
    const float stride = strideLength > 0.05f ? strideLength : 0.05f;
    // Distance over stride gives cycles: 1.4 m/s with a 1.4 m stride is one cycle per second.
    // Wrapping keeps the float precise over long sessions.
    m_phase = std::fmod(m_phase + step * speed / stride * kTau, kTau);
    m_breath = std::fmod(m_breath + step * breathRate * kTau, kTau);
    const float walk = std::clamp(walkSpeed > 0.0f ? speed / walkSpeed : 1.0f, 0.0f, 1.0f);
    // With the default speeds, 2.75 m/s gives walk 1 and run 0.5, so the legs swing 25 + 7.5 =
    // 32.5 degrees. The guard avoids dividing by zero when both speeds are equal.
    const float run =
        runSpeed > walkSpeed ? std::clamp((speed - walkSpeed) / (runSpeed - walkSpeed), 0.0f, 1.0f) : 0.0f;
    const float swing = 25.0f * walk + 15.0f * run;
    const float s = std::sin(m_phase);

    Pose pose;
    // This reference stays good when `pose` is assigned a blend later, so the writes through `e`
    // further down land on the blended pose.
    auto& e = pose.euler;
    e[at(FigureBone::UpperLegL)].x = -swing * s;
    e[at(FigureBone::UpperLegR)].x = swing * s;
    // A knee folds only in the half cycle in which its own thigh is forward; the arms swing
    // against the leg on their side.
    e[at(FigureBone::LowerLegL)].x = 1.4f * swing * std::max(0.0f, s);
    e[at(FigureBone::LowerLegR)].x = 1.4f * swing * std::max(0.0f, -s);
    e[at(FigureBone::UpperArmL)].x = 0.8f * swing * s;
    e[at(FigureBone::UpperArmR)].x = -0.8f * swing * s;
    e[at(FigureBone::LowerArmL)].x = -10.0f - 0.5f * swing;
    e[at(FigureBone::LowerArmR)].x = -10.0f - 0.5f * swing;
    const float breath = std::sin(m_breath);
    e[at(FigureBone::Torso)].x = 12.0f * run + 1.2f * breath;
    e[at(FigureBone::Head)].x = -6.0f * run - 0.6f * breath;
    pose.hips.y = -0.03f * (swing / 40.0f) * std::fabs(std::cos(m_phase)) + 0.004f * breath;

    // Aim: both arms up onto the gun, the left reaching across to the fore-end.
    const float aim = std::clamp(std::max(states.w(Kind::Aim) + states.w(Kind::Fire), m_aimParam), 0.0f, 1.0f);
    // Aim and Fire weights are added, so a fade from one to the other keeps the arms fully up,
    // where taking the larger would let them sag midway. Starting from a copy leaves legs, torso
    // and hips to the gait.
    Pose aimed = pose;
    aimed.euler[at(FigureBone::UpperArmR)] = Vec3(-85.0f, -10.0f, 0.0f);
    aimed.euler[at(FigureBone::LowerArmR)] = Vec3(-10.0f, 0.0f, 0.0f);
    aimed.euler[at(FigureBone::UpperArmL)] = Vec3(-80.0f, 25.0f, 0.0f);
    aimed.euler[at(FigureBone::LowerArmL)] = Vec3(-30.0f, 0.0f, 0.0f);
    aimed.euler[at(FigureBone::Head)].x = 2.0f;
    pose = mix(pose, aimed, aim);

    // Fire: a kick that dies out over the shot state.
    const float fireT = states.t(Kind::Fire);
    // Falls off with the square: halfway through the state a quarter of the kick is left, 3 of the
    // 12 degrees on the arms.
    const float recoil = states.w(Kind::Fire) * (1.0f - fireT) * (1.0f - fireT);
    e[at(FigureBone::UpperArmR)].x -= 12.0f * recoil;
    e[at(FigureBone::UpperArmL)].x -= 12.0f * recoil;
    e[at(FigureBone::Torso)].x -= 4.0f * recoil;
    e[at(FigureBone::Head)].x -= 3.0f * recoil;

    // Crouch: thighs forward, shins back, hips lowered so the feet stay put.
    const float crouch = std::clamp(std::max(states.w(Kind::Crouch), m_crouchParam), 0.0f, 1.0f);
    if (crouch > 0.0f) {
        // A child's rest offset from its parent serves as the bone length. The left leg is
        // measured for both.
        const float thigh = glm::length(m_rest[at(FigureBone::LowerLegL)].position);
        const float shin = glm::length(m_rest[at(FigureBone::FootL)].position);
        constexpr float hipBend = 70.0f, kneeBend = 110.0f;
        // The shin leans back by the knee bend less the hip bend, 40 degrees. With 0.4 for each
        // bone the height is 0.137 + 0.306 = 0.443, so the hips drop by 0.357.
        const float height =
            thigh * std::cos(glm::radians(hipBend)) + shin * std::cos(glm::radians(kneeBend - hipBend));
        Pose low = pose;
        for (FigureBone b : {FigureBone::UpperLegL, FigureBone::UpperLegR})
            low.euler[at(b)] = Vec3(-hipBend, 0.0f, 0.0f);
        for (FigureBone b : {FigureBone::LowerLegL, FigureBone::LowerLegR})
            low.euler[at(b)] = Vec3(kneeBend, 0.0f, 0.0f);
        // Added to the present lean, while the leg angles above replace the gait's.
        low.euler[at(FigureBone::Torso)].x += 20.0f;
        low.euler[at(FigureBone::Head)].x -= 15.0f;
        low.hips.y = -(thigh + shin - height);
        pose = mix(pose, low, crouch);
    }

    // Hit: a flinch back and up over the hit state.
    const float hit = states.w(Kind::Hit) * std::sin(glm::pi<float>() * std::clamp(states.t(Kind::Hit), 0.0f, 1.0f));
    // The sine is 0 at both ends of the state and 1 in the middle, so the flinch starts and ends
    // without a jump.
    e[at(FigureBone::Torso)].x -= 15.0f * hit;
    e[at(FigureBone::Head)].x -= 15.0f * hit;
    e[at(FigureBone::UpperArmL)].z -= 20.0f * hit;
    e[at(FigureBone::UpperArmR)].z += 20.0f * hit;
    pose.hips.z -= 0.05f * hit;

    // Death: falls backwards onto the ground over the state, then lies still.
    const float death = states.w(Kind::Death) * smoothstep01(states.t(Kind::Death));
    if (death > 0.0f) {
        // Built from zero rather than copied, so at full weight no gait, breathing, aim or recoil
        // shows through.
        Pose dead;
        dead.euler[at(FigureBone::Hips)] = Vec3(-85.0f, 0.0f, 0.0f);
        dead.euler[at(FigureBone::Head)] = Vec3(-10.0f, 15.0f, 0.0f);
        dead.euler[at(FigureBone::UpperArmL)] = Vec3(-20.0f, 0.0f, -70.0f);
        dead.euler[at(FigureBone::UpperArmR)] = Vec3(-20.0f, 0.0f, 70.0f);
        dead.euler[at(FigureBone::UpperLegL)] = Vec3(-10.0f, 0.0f, -8.0f);
        dead.euler[at(FigureBone::UpperLegR)] = Vec3(-25.0f, 0.0f, 8.0f);
        dead.euler[at(FigureBone::LowerLegR)] = Vec3(30.0f, 0.0f, 0.0f);
        const float hipsHeight = m_rest[at(FigureBone::Hips)].position.y;
        // Brings the hips to 0.15 above their parent's origin whatever the figure's size: a rest
        // height of 0.9 gives a shift of -0.75.
        dead.hips = Vec3(0.0f, -(hipsHeight - 0.15f), -0.2f);
        pose = mix(pose, dead, death);
    }

    m_lastAim = aim;
    m_lastCrouch = crouch;
    m_lastDeath = death;

    for (size_t i = 0; i < kBones; ++i) {
        Transform* t = rig.transform(FigureBone(i));
        if (!t || !m_rest[i].valid)
            continue;
        // The offset is on the right, so it turns about the bone's own rest axes. Starting from
        // the rest each time also discards the previous IK result instead of building on it.
        t->setLocalRotation(m_rest[i].rotation * quatFromEuler(pose.euler[i]));
        if (FigureBone(i) == FigureBone::Hips)
            t->setLocalPosition(m_rest[i].position + pose.hips);
    }
}

void CharacterPose::solveIk(const Animator& animator) {
    if (!m_bound)
        return;
    Transform* hips = rig.transform(FigureBone::Hips);
    const Vec3 forward = hips ? hips->forward() : kForward;
    const Vec3 up = hips ? hips->up() : kUp;

    if (lookAtIk) {
        const Animator::LookAt& look = animator.lookAt();
        if (look.weight > 0.0f) {
            auto turn = [&](Transform* t, float w) {
                if (!t || !(w > 0.0f))
                    return;
                const Vec3 to = look.position - t->position();
                // With the target on the bone itself there is no direction to turn to.
                if (glm::length(to) < 1e-4f)
                    return;
                const Quat q = TwoBoneIk::fromTo(t->forward(), to);
                // clampWeight 0 turns freely, 0.5 up to 90 degrees, 1 not at all.
                const float limit = (1.0f - look.clampWeight) * glm::pi<float>();
                // q and -q are the same turn, so the absolute value picks the shorter one; the
                // clamp keeps rounding from pushing acos out of its domain.
                const float angle = 2.0f * std::acos(std::clamp(std::fabs(q.w), 0.0f, 1.0f));
                // Scales the turn down to the limit: 120 degrees wanted with a limit of 90 gives
                // 0.75, and the weight then applies to those 90.
                const float reach = angle > limit ? (angle > 0.0f ? limit / angle : 0.0f) : 1.0f;
                t->setRotation(glm::slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), q, w * reach) * t->rotation());
            };
            // Torso before head, as the head's direction is read only when its own turn comes.
            // Both come before the limbs, since turning the torso later would pull the hands off
            // their goals.
            turn(rig.transform(FigureBone::Torso), look.weight * look.bodyWeight * 0.5f);
            turn(rig.transform(FigureBone::Head), look.weight * look.headWeight);
        }
    }

    struct Chain {
        AvatarIKGoal goal;
        FigureBone upper, lower, end;
        Vec3 bendHint; // which way the middle joint folds
        bool enabled;
    };
    // Elbows fold back and somewhat down, knees forward, all relative to the hips, so the hints
    // still fit a crouched or fallen body.
    const Chain chains[] = {
        {AvatarIKGoal::LeftHand, FigureBone::UpperArmL, FigureBone::LowerArmL, FigureBone::HandL, -forward - up * 0.5f,
         handIk},
        {AvatarIKGoal::RightHand, FigureBone::UpperArmR, FigureBone::LowerArmR, FigureBone::HandR, -forward - up * 0.5f,
         handIk},
        {AvatarIKGoal::LeftFoot, FigureBone::UpperLegL, FigureBone::LowerLegL, FigureBone::FootL, forward, footIk},
        {AvatarIKGoal::RightFoot, FigureBone::UpperLegR, FigureBone::LowerLegR, FigureBone::FootR, forward, footIk},
    };
    for (const Chain& c : chains) {
        if (!c.enabled)
            continue;
        Transform* upper = rig.transform(c.upper);
        Transform* lower = rig.transform(c.lower);
        Transform* end = rig.transform(c.end);
        if (!upper || !lower || !end)
            continue;
        const Animator::IkGoal& g = animator.ikGoal(c.goal);
        if (g.positionWeight > 0.0f) {
            const Vec3 root = upper->position();
            const Vec3 mid = lower->position();
            const Vec3 tip = end->position();
            // The weight moves the target, not the joints: at 0.5 the limb reaches for the point
            // halfway between the posed tip and the goal.
            const Vec3 target = glm::mix(tip, g.position, g.positionWeight);
            const TwoBoneIk::Result r = TwoBoneIk::solve(root, mid, tip, target, mid + c.bendHint * 0.3f);
            // The results are world-space turns applied on top of the present rotations. The upper
            // joint goes first because the lower one's rotation is read after it has moved.
            upper->setRotation(r.upper * upper->rotation());
            lower->setRotation(r.lower * lower->rotation());
        }
        // Comes after the limb solve, which would otherwise carry the hand or foot away from this
        // rotation.
        if (g.rotationWeight > 0.0f)
            end->setRotation(glm::slerp(end->rotation(), g.rotation, g.rotationWeight));
    }
}

void CharacterPose::describe(Describer& d) const {
    d.field("bound", m_bound);
    d.field("aim", m_lastAim);
    d.field("crouch", m_lastCrouch);
    d.field("death", m_lastDeath);
}

} // namespace rm
