#include "platform/shooter/Footsteps.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsMotor.h"

#include <algorithm>
#include <cmath>

namespace rm {
namespace {

// A move this long in one frame is a teleport (a respawn, a cut), not a walk.
constexpr float kTeleport = 3.0f;
// Rising or falling faster than this is a leap or a fall; the feet touch
// ground again only after a moment without it.
constexpr float kAirborneSpeed = 1.5f;
constexpr float kLanded = 0.2f;

uint64_t hashName(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h;
}

} // namespace

float Footsteps::stride(float speed) { return std::clamp(0.45f + 0.14f * speed, 0.6f, 1.2f); }

void Footsteps::start() {
    m_random.setSeed(hashName(gameObject().name()) ^ 0x5eed5eedull);
    m_last = transform().position();
}

void Footsteps::update() {
    const float dt = engine().time().deltaTime();
    const Vec3 p = transform().position();
    Vec3 moved = p - m_last;
    m_last = p;
    if (dt <= 0.0f) return;
    m_sinceAirborne = std::fabs(moved.y) / dt > kAirborneSpeed ? 0.0f : m_sinceAirborne + dt;
    moved.y = 0.0f;
    float speed = glm::length(moved) / dt;
    bool onGround = glm::length(moved) < kTeleport && m_sinceAirborne >= kLanded;
    if (auto* motor = gameObject().getComponent<FpsMotor>(); motor && motor->isActiveAndEnabled()) {
        const Vec3 v = motor->velocity();
        speed = glm::length(Vec3(v.x, 0.0f, v.z));
        onGround = motor->grounded();
    } else if (auto* cc = gameObject().getComponent<CharacterController>(); cc && cc->isActiveAndEnabled()) {
        // A walker moved by its controller (the range's): its own ground
        // contact, not the transform, which bobs as the capsule settles.
        const Vec3 v = cc->velocity();
        speed = glm::length(Vec3(v.x, 0.0f, v.z));
        onGround = cc->isGrounded();
    }
    if (auto* body = gameObject().getComponent<CharacterDamage>(); body && body->isDead()) onGround = false;
    if (!onGround || speed < minSpeed) {
        m_moving = false;
        return;
    }
    // The first footfall comes half a stride after setting off.
    if (!m_moving) m_travelled = stride(speed) * 0.5f;
    m_moving = true;
    m_travelled += speed * dt;
    const float s = stride(speed);
    if (m_travelled < s) return;
    m_travelled = std::fmod(m_travelled, s);
    step();
}

void Footsteps::step() {
    ++m_steps;
    m_lastStepAt = engine().time().time();
    if (!AudioSystem::of(engine())) return;
    // A walker with foot sounds of its own (a character's) plays the step itself.
    if (gameObject().sendMessage("playfootsound") > 0) return;
    const auto takes = ClipLibrary::standard().variants("footstep");
    if (takes.empty()) return;
    // Never the same take twice running.
    int take = m_random.range(0, int(takes.size()));
    if (takes.size() > 1 && take == m_lastTake) take = (take + 1) % int(takes.size());
    m_lastTake = take;
    if (AudioSource* s = AudioSource::playClipAtPoint(engine(), takes[size_t(take)], transform().position(), volume)) {
        s->setPitch(m_random.range(0.9f, 1.1f));
        // Full within 2 m: a walker's own ears are 1.6 m above its boots.
        s->setMinDistance(2.0f);
    }
}

void Footsteps::describe(Describer& d) const {
    d.field("steps", m_steps);
    d.field("moving", m_moving);
}

} // namespace rm
