/*
 * Moves a rider through one-way phases, Riding to Jumping to Aboard, with Fallen entered from
 * either of the first two when hit points run out. Each update() checks for death, lets gallop()
 * place the horse and a mounted rider, and then moves the jump. The positions recorded in start()
 * are the bases those moves are offset from.
 */
#include "game/scenes/RiderJump.h"

#include "game/scenes/SceneryScroller.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/shooter/CharacterDamage.h"

#include <cmath>

namespace {
constexpr float kLeapHeight = 2.2f;
}

void RiderJump::start() {
    m_from = transform().position();
    if (horse) m_horseHome = horse->transform().position();
}

bool RiderJump::alive() const {
    const auto* d = gameObject().getComponent<rm::CharacterDamage>();
    return !d || d->hitPoints > 0.0f;
}

void RiderJump::gallop(float t) {
    if (!horse) return;
    // A canter's rise and fall, nose dipping with it.
    const float bob = std::abs(std::sin(t * 7.0f)) * 0.16f;
    rm::Vec3 p = m_horseHome;
    p.x -= m_horseBack;
    p.y += bob;
    horse->transform().setPosition(p);
    horse->transform().setEulerAngles({std::sin(t * 7.0f) * 4.0f, 90.0f, 0.0f});
    if (m_phase == Phase::Riding) transform().setPosition(m_from + rm::Vec3(0.0f, bob, 0.0f));
}

void RiderJump::update() {
    const float dt = engine().time().deltaTime();
    m_clock += dt;
    // A death in mid-leap leaves the body where the arc had brought it; once Aboard, the phase no
    // longer changes.
    if (m_phase != Phase::Fallen && m_phase != Phase::Aboard && !alive()) m_phase = Phase::Fallen;
    if (m_phase == Phase::Aboard || m_phase == Phase::Fallen) {
        // Nobody in the saddle: the horse tires and falls behind the train.
        m_horseBack += (scenery ? std::max(2.0f, scenery->speed() * 0.4f) : 4.0f) * dt;
        if (horse && m_horseBack > 150.0f) horse->setActive(false);
    }
    gallop(m_clock);
    if (m_phase == Phase::Riding && m_clock >= boardDelay) {
        m_phase = Phase::Jumping;
        m_clock = 0.0f;
        // From here m_from is the take-off point, bob included, so the arc starts without a snap.
        m_from = transform().position();
    }
    if (m_phase == Phase::Jumping) {
        // The floor avoids dividing by a zero jumpTime. With 0.9, a clock of 0.45 gives k 0.5, the
        // top of the arc, 2.2 above the straight line.
        const float k = std::min(1.0f, m_clock / std::max(0.05f, jumpTime));
        rm::Vec3 p = glm::mix(m_from, boardAt, k);
        p.y += std::sin(k * 3.14159f) * kLeapHeight;
        transform().setPosition(p);
        if (k >= 1.0f) m_phase = Phase::Aboard;
    }
}

void RiderJump::describe(rm::Describer& d) const {
    static const char* names[] = {"Riding", "Jumping", "Aboard", "Fallen"};
    d.field("phase", names[int(m_phase)]);
}
