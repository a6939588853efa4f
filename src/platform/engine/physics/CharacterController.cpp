/*
 * Moves an upright capsule by sweeps alone. move() pushes the capsule out of overlaps, lets
 * runMove() work out an end position, then writes the transform and the physics body once. The
 * helpers pass capsule centres by value and collect their findings in a Pass, so an attempt can be
 * thrown away without a trace. The flags left by the last move drive isGrounded() and, through it,
 * the falling in simpleMove().
 */
#include "platform/engine/physics/CharacterController.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rm {
namespace {

constexpr int kSlideIterations = 4;
constexpr int kDownIterations = 3;
constexpr int kDepenetrateIterations = 4;
constexpr float kTiny = 1e-6f;

bool finiteVec(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

// Findings of one runMove() attempt. A retry starts with a fresh one, so flags from the rejected
// attempt do not leak into the result.
struct CharacterController::Pass {
    int flags = None;
    bool usedStep = false;
    bool steepLanding = false;
    float startFeet = 0.0f;  // bottom of the capsule when the move began
};

CharacterController::CharacterController() : m_body(*this, ColliderKind::Controller) { rebuildShape(); }

void CharacterController::onEnable() {
    m_body.enable();
    // A controller that was falling when disabled starts its next fall from rest.
    m_fallSpeed = 0.0f;
}

void CharacterController::onDisable() { m_body.disable(); }

// A capsule cannot be shorter than its two end caps: radius 0.5 with height 0.4 gives 1.0, a
// sphere.
float CharacterController::capsuleHeight() const { return std::max(m_height, 2.0f * m_radius); }

// The body holds its own copy of the shape, so this must run after a change to height, radius or
// centre.
void CharacterController::rebuildShape() {
    ShapeDef s;
    s.kind = ShapeKind::Capsule;
    s.radius = m_radius;
    s.height = capsuleHeight();
    s.center = m_center;
    m_body.setShape(std::move(s));
}

void CharacterController::setHeight(float h) {
    if (!std::isfinite(h) || h <= 0.0f) return;
    m_height = h;
    rebuildShape();
}

void CharacterController::setRadius(float r) {
    if (!std::isfinite(r) || r <= 0.0f) return;
    m_radius = r;
    rebuildShape();
}

void CharacterController::setCenter(const Vec3& c) {
    if (!finiteVec(c)) return;
    m_center = c;
    rebuildShape();
}

void CharacterController::setSlopeLimit(float degrees) { m_slopeLimit = std::clamp(degrees, 0.0f, 90.0f); }
void CharacterController::setStepOffset(float s) { m_stepOffset = std::isfinite(s) ? std::max(0.0f, s) : 0.0f; }
// The skin is at least 0.001, so the capsule stops just short of surfaces; a non-finite value
// restores the default 0.08.
void CharacterController::setSkinWidth(float s) { m_skinWidth = std::isfinite(s) ? std::max(0.001f, s) : 0.08f; }

Vec3 CharacterController::capsuleCenter() const {
    const Transform& t = transform();
    // The object's scale plays no part here, which matches the pose ColliderBody gives a
    // controller.
    return t.position() + t.rotation() * m_center;
}

bool CharacterController::walkable(const Vec3& n) const {
    // For a unit normal, y is the cosine of the slope angle: at a 45 degree limit it must reach
    // about 0.7071. The small tolerance admits a slope exactly at the limit.
    return n.y >= std::cos(glm::radians(m_slopeLimit)) - 1e-4f;
}

// A steep normal may only be the rim of a step: the sweep touched an edge.
// Such a rim holds us when it is no higher than a step and the surface just
// past it, seen from above, is walkable.
bool CharacterController::landable(PhysicsWorld& world, const SweepHit& hit, const Vec3& capsule,
                                   const Pass& pass) const {
    if (walkable(hit.normal)) return true;
    if (hit.normal.y <= 0.05f) return false;
    // With feet starting at 0 and a step offset of 0.3, a rim up to 0.31 can hold the capsule.
    if (hit.point.y - pass.startFeet > m_stepOffset + 0.01f) return false;
    Vec3 away = hit.point - capsule;
    away.y = 0.0f;
    // A contact straight below the axis gives no direction in which to look past the rim.
    if (glm::dot(away, away) < 1e-8f) return false;
    away = glm::normalize(away);
    // The ray starts 0.02 past the rim and 0.05 above it and runs 0.1 down, so it finds surfaces
    // within 0.05 of the contact height.
    const Vec3 origin = hit.point + away * 0.02f + Vec3(0.0f, 0.05f, 0.0f);
    const int layer = gameObject().layer();
    auto below = world.raycast(origin, Vec3(0.0f, -1.0f, 0.0f), 0.1f, world.collisionMask(layer),
                               QueryTriggers::Ignore, m_body.id());
    return below && walkable(below->normal);
}

Vec3 CharacterController::depenetrate(PhysicsWorld& world, Vec3 pos) const {
    std::vector<Penetration> pens;
    const int layer = gameObject().layer();
    // Leaving one collider may press the capsule into another, so the overlap is measured again
    // after each push, four rounds at most.
    for (int i = 0; i < kDepenetrateIterations; ++i) {
        pens.clear();
        if (world.capsulePenetrations(m_radius, capsuleHeight(), pos, layer, m_body.id(), pens) == 0) break;
        Vec3 push(0.0f);
        for (const Penetration& p : pens) push += p.normal * (p.depth + 0.001f);
        // Opposing pushes can cancel out, as between two walls; further rounds would then change
        // nothing.
        if (glm::dot(push, push) < 1e-10f) break;
        pos += push;
    }
    return pos;
}

Vec3 CharacterController::slide(PhysicsWorld& world, Vec3 pos, Vec3 motion, Pass& pass) const {
    const Vec3 wanted = motion;
    const float skin = std::max(m_skinWidth, 0.001f);
    const int layer = gameObject().layer();
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(motion);
        if (len < kTiny) break;
        auto hit = world.sweepCapsule(m_radius, capsuleHeight(), pos, pos + motion, layer, m_body.id());
        if (!hit) {
            pos += motion;
            break;
        }
        const Vec3 dir = motion / len;
        // Stop `skin` short of the surface, measured along its normal.
        const float facing = std::max(glm::dot(-dir, hit->normal), 0.1f);
        // Hitting head-on halfway along a motion of 1 with skin 0.08 travels 0.42. At 60 degrees
        // to the normal, facing is 0.5 and travel 0.34. The floor of 0.1 on facing limits the
        // back-off to ten skins.
        const float travel = std::max(0.0f, hit->fraction * len - skin / facing);
        pos += dir * travel;
        Vec3 n = hit->normal;
        if (!walkable(n)) {
            // A wall or a steep slope: slide along it, never up it.
            pass.flags |= Sides;
            n.y = 0.0f;
            // A normal with no horizontal part left is replaced by one against the motion, which
            // cancels the rest and ends the slide.
            n = glm::dot(n, n) > kTiny ? glm::normalize(n) : -Vec3(dir.x, 0.0f, dir.z);
        }
        Vec3 rest = motion - dir * travel;
        // On walkable ground this turns the motion up the ramp: rest (1, 0, 0) against normal
        // (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
        rest -= n * glm::dot(rest, n);
        if (glm::dot(rest, wanted) <= kTiny) break;  // a corner: it would only turn back
        motion = rest;
    }
    return pos;
}

Vec3 CharacterController::runMove(PhysicsWorld& world, Vec3 pos, const Vec3& d, bool useStep, Pass& pass) const {
    const float skin = std::max(m_skinWidth, 0.001f);
    const int layer = gameObject().layer();
    const float h = capsuleHeight();
    pass.startFeet = pos.y - 0.5f * h;
    const Vec3 horizontal(d.x, 0.0f, d.z);
    // A capsule that is not moving sideways takes no step lift, so standing still does not bob it
    // up and down.
    const bool moving = glm::dot(horizontal, horizontal) > kTiny * kTiny;

    // 1. Up: the step offset (so small steps are cleared) and any rise.
    const float stepUp = (useStep && moving) ? m_stepOffset : 0.0f;
    const float up = stepUp + std::max(d.y, 0.0f);
    float rose = 0.0f;
    if (up > kTiny) {
        if (auto hit = world.sweepCapsule(m_radius, h, pos, pos + Vec3(0.0f, up, 0.0f), layer, m_body.id())) {
            rose = std::max(0.0f, hit->fraction * up - skin);
            // A ceiling met during the step lift alone does not count as touching above.
            if (d.y > 0.0f) pass.flags |= Above;
        } else {
            rose = up;
        }
        pos.y += rose;
    }
    // Only the step's share of the rise is given back later. With step 0.3 and upward motion 0.2,
    // a full rise of 0.5 returns 0.3; if a ceiling stops the rise at 0.1, it returns 0.1.
    const float stepUsed = std::min(stepUp, rose);
    pass.usedStep = stepUsed > 0.0f;

    // 2. Across, sliding along what is met.
    pos = slide(world, pos, horizontal, pass);

    // 3. Down: give the step back and fall by any downward motion; a steep
    //    surface met on the way is slid down, not stood on.
    Vec3 motion(0.0f, -(stepUsed + std::max(-d.y, 0.0f)), 0.0f);
    for (int i = 0; i < kDownIterations; ++i) {
        const float len = glm::length(motion);
        if (len < kTiny) break;
        auto hit = world.sweepCapsule(m_radius, h, pos, pos + motion, layer, m_body.id());
        if (!hit) {
            pos += motion;
            break;
        }
        const Vec3 dir = motion / len;
        const float facing = std::max(glm::dot(-dir, hit->normal), 0.1f);
        const float travel = std::max(0.0f, hit->fraction * len - skin / facing);
        pos += dir * travel;
        if (hit->normal.y > 0.05f) pass.flags |= Below;
        if (landable(world, *hit, pos, pass)) break;
        if (hit->normal.y > 0.05f) pass.steepLanding = true;
        // On a 60 degree slope with normal (0.866, 0.5, 0), a remaining drop of (0, -1, 0) becomes
        // about (0.433, -0.75, 0), so the capsule slips down and outward.
        Vec3 rest = motion - dir * travel;
        rest -= hit->normal * glm::dot(rest, hit->normal);
        if (rest.y > -kTiny) break;
        motion = rest;
    }

    // 4. A short probe keeps a walking capsule on the ground it stands on.
    if (!(pass.flags & Below) && d.y <= 0.0f) {
        // Skipped while rising, so a jump is not pulled back to the ground. With the default skin
        // the probe is 0.16 long; a flat hit at fraction 0.75 lowers the capsule by 0.04.
        const float probe = 2.0f * skin;
        if (auto hit = world.sweepCapsule(m_radius, h, pos, pos - Vec3(0.0f, probe, 0.0f), layer, m_body.id());
            hit && landable(world, *hit, pos, pass)) {
            const float facing = std::max(hit->normal.y, 0.1f);
            pos.y -= std::max(0.0f, hit->fraction * probe - skin / facing);
            pass.flags |= Below;
        }
    }
    return pos;
}

int CharacterController::move(const Vec3& displacement) {
    // Cleared before the early returns, so a refused move reads as touching nothing.
    m_flags = None;
    if (!finiteVec(displacement)) {
        Log::once(LogLevel::Warning, "physics.controller.nan", "physics: CharacterController.move with a non-finite motion");
        return m_flags;
    }
    if (!isActiveAndEnabled() || !m_body.hasBody()) {
        Log::once(LogLevel::Warning, "physics.controller.inactive",
                  "physics: CharacterController.move on an inactive controller or without a world; ignored");
        return m_flags;
    }
    PhysicsWorld& world = *m_body.world();
    const Vec3 start = capsuleCenter();
    const Vec3 free = depenetrate(world, start);

    Pass pass;
    Vec3 end = runMove(world, free, displacement, true, pass);
    if (pass.usedStep && pass.steepLanding) {
        // The step lifted us onto a slope we may not climb: walk it flat.
        Pass flat;
        // The retry starts from the same freed position with the full displacement, not from where
        // the first attempt ended.
        end = runMove(world, free, displacement, false, flat);
        pass = flat;
    }
    m_flags = pass.flags;

    const Vec3 moved = end - start;
    Transform& t = transform();
    // The rotation is unchanged, so shifting the object by the capsule's motion puts the capsule
    // centre exactly at end. The push out of overlaps is part of that motion and of the velocity.
    t.setPosition(t.position() + moved);
    m_body.pushPose(true);
    const float dt = engine().time().deltaTime();
    m_velocity = dt > 0.0f ? moved / dt : Vec3(0.0f);
    return m_flags;
}

int CharacterController::simpleMove(const Vec3& speed) {
    const float dt = engine().time().deltaTime();
    PhysicsWorld* world = m_body.world();
    const float g = world ? -world->gravity().y : 9.81f;
    // Starting a fall with g 9.81 and dt 0.02, the speed becomes 0.1962 and the first drop about
    // 0.0039. speed.y is ignored.
    m_fallSpeed = isGrounded() ? 0.0f : m_fallSpeed + g * dt;
    // While grounded, a downward push of two skins replaces the fall, so the down sweep reaches
    // the floor and the controller stays grounded.
    return move(Vec3(speed.x * dt, -m_fallSpeed * dt - (isGrounded() ? 2.0f * m_skinWidth : 0.0f), speed.z * dt));
}

void CharacterController::describe(Describer& d) const {
    d.field("collider", ColliderBody::kindName(m_body.kind()));
    d.field("grounded", isGrounded());
    d.field("height", m_height);
    d.field("radius", m_radius);
    ColliderBody::describeVec(d, "center", m_center);
    ColliderBody::describeVec(d, "velocity", m_velocity);
    d.field("layer", gameObject().layer());
}

} // namespace rm
