/*
 * Simulates short-lived particles in world space and hands their current look to the render
 * server. emit adds entries to m_live, update ages, moves and removes them on game time, and sync
 * copies the survivors into the server's particle description, blending size and colour by age.
 * onEnable registers with the render system and obtains the handle; onDisable undoes both and
 * drops the particles. Without a render system the simulation still runs and sync does nothing.
 */
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

// The look of each kind, one row each; what a row leaves out keeps the
// settings' defaults.
struct PresetRow {
    ParticleKind kind;
    ParticleSettings settings;
};

// Only the Fire row sets a rate, so play() on the other presets emits nothing until a rate is set
// by hand; they are meant for emit().
const PresetRow kPresets[] = {
    {ParticleKind::MuzzleSmoke,
     {.lifetime = 1.4f, .startSize = 0.05f, .endSize = 0.45f, .startColor = Rgba(0.85f, 0.82f, 0.78f, 0.55f),
      .endColor = Rgba(0.75f, 0.72f, 0.70f, 0.0f), .speed = 1.2f, .spread = 18.0f, .gravity = Vec3(0, 0.35f, 0),
      .drag = 2.5f, .burst = 8}},
    {ParticleKind::Sparks,
     {.lifetime = 0.35f, .startSize = 0.03f, .endSize = 0.01f, .startColor = Rgba(1.0f, 0.85f, 0.4f, 1.0f),
      .endColor = Rgba(1.0f, 0.35f, 0.05f, 0.0f), .speed = 5.0f, .spread = 70.0f, .gravity = Vec3(0, -9.8f, 0),
      .burst = 14, .blend = BlendMode::Additive}},
    {ParticleKind::Dust,
     {.lifetime = 1.8f, .startSize = 0.08f, .endSize = 0.6f, .startColor = Rgba(0.78f, 0.64f, 0.46f, 0.6f),
      .endColor = Rgba(0.80f, 0.68f, 0.52f, 0.0f), .speed = 1.5f, .spread = 60.0f, .gravity = Vec3(0, -0.4f, 0),
      .drag = 1.8f, .burst = 12}},
    {ParticleKind::Blood,
     {.lifetime = 0.6f, .startSize = 0.05f, .endSize = 0.12f, .startColor = Rgba(0.55f, 0.02f, 0.02f, 0.95f),
      .endColor = Rgba(0.35f, 0.0f, 0.0f, 0.0f), .speed = 2.5f, .spread = 40.0f, .gravity = Vec3(0, -9.8f, 0),
      .burst = 16}},
    {ParticleKind::Explosion,
     {.lifetime = 1.2f, .startSize = 0.4f, .endSize = 2.2f, .startColor = Rgba(1.0f, 0.75f, 0.3f, 1.0f),
      .endColor = Rgba(0.35f, 0.3f, 0.28f, 0.0f), .speed = 7.0f, .spread = 180.0f, .gravity = Vec3(0, 1.0f, 0),
      .drag = 3.0f, .burst = 60}},
    {ParticleKind::CaseGlint,
     {.lifetime = 0.5f, .lifetimeJitter = 0.1f, .startSize = 0.02f, .endSize = 0.015f,
      .startColor = Rgba(1.0f, 0.9f, 0.5f, 1.0f), .endColor = Rgba(0.9f, 0.7f, 0.3f, 0.0f), .speed = 2.5f,
      .spread = 25.0f, .gravity = Vec3(0, -9.8f, 0), .burst = 1, .blend = BlendMode::Additive}},
    {ParticleKind::Fire,
     {.lifetime = 0.7f, .startSize = 0.18f, .endSize = 0.04f, .startColor = Rgba(1.0f, 0.6f, 0.15f, 0.9f),
      .endColor = Rgba(0.8f, 0.15f, 0.02f, 0.0f), .speed = 0.6f, .spread = 15.0f, .gravity = Vec3(0, 1.5f, 0),
      .rate = 40.0f, .burst = 5, .blend = BlendMode::Additive}},
};

} // namespace

ParticleSettings ParticleSettings::preset(ParticleKind kind) {
    for (const PresetRow& r : kPresets)
        if (r.kind == kind) return r.settings;
    // A kind with no row gets the default settings.
    return {};
}

// Covers a component destroyed while still registered. After onDisable or detachSystem the pointer
// is null and nothing is released twice.
ParticleSystem::~ParticleSystem() {
    if (m_system) {
        m_system->server().destroyParticles(m_handle);
        m_system->remove(this);
    }
}

void ParticleSystem::emit() { emit(settings.burst); }

void ParticleSystem::emit(int count) {
    // The origin and direction come from the transform, so a detached component emits nothing. The
    // loop also stops at maxParticles: with 250 alive and a limit of 256, a burst of 16 adds 6.
    if (!attached()) return;
    const Vec3 origin = transform().position();
    const Quat rot = transform().rotation();
    // The cosine is the lowest z a direction may have. A spread of 180 gives -1, so z covers the
    // whole sphere; 0 gives 1, straight along +Z.
    const float cosSpread = std::cos(glm::radians(std::clamp(settings.spread, 0.0f, 180.0f)));
    for (int i = 0; i < count && int(m_live.size()) < settings.maxParticles; ++i) {
        // A direction in the cone about +Z: uniform in cos(angle).
        float z = m_random.range(cosSpread, 1.0f);
        float a = m_random.range(0.0f, 6.2831853f);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vec3 dir = rot * Vec3(r * std::cos(a), r * std::sin(a), z);
        float speed = settings.speed * (1.0f + m_random.range(-settings.speedJitter, settings.speedJitter));
        float life = settings.lifetime * (1.0f + m_random.range(-settings.lifetimeJitter, settings.lifetimeJitter));
        // The floor matters because sync divides by life, and a jitter of 1 or more could bring it
        // to zero or below.
        m_live.push_back({origin, dir * speed, 0.0f, std::max(life, 0.01f)});
    }
}

void ParticleSystem::onEnable() {
    // Seeding from the object's id makes each object's sequence repeatable; enabling it again
    // starts the sequence over.
    m_random.setSeed(gameObject().id() * 7919u + 17u);
    if (m_system) return;
    m_system = RenderSystem::of(engine());
    if (!m_system) return;
    m_system->add(this);
    ParticleDesc d;
    d.blend = settings.blend;
    d.layer = gameObject().layer();
    m_handle = m_system->server().createParticles(std::move(d));
}

void ParticleSystem::onDisable() {
    // m_playing is left alone, so a playing effect goes on emitting once enabled again.
    m_live.clear();
    if (!m_system) return;
    m_system->server().destroyParticles(m_handle);
    m_system->remove(this);
    m_system = nullptr;
    m_handle = 0;
}

void ParticleSystem::onDestroy() { onDisable(); }

// Forgets the render system without calling into it, so a later onDisable or destructor does not
// touch it or its server.
void ParticleSystem::detachSystem() {
    m_system = nullptr;
    m_handle = 0;
}

void ParticleSystem::update() {
    const float dt = engine().time().deltaTime();
    if (dt <= 0.0f) return;
    if (m_playing && settings.rate > 0.0f) {
        // The fraction left over waits for the next update: at rate 40 and 0.016 s, 0.64 emits
        // none, then 1.28 emits one and keeps 0.28.
        m_carry += settings.rate * dt;
        int n = int(m_carry);
        m_carry -= float(n);
        emit(n);
    }
    // The exponential makes drag independent of the frame rate: two half steps multiply to the
    // same factor as one whole step.
    const float drag = std::exp(-settings.drag * dt);
    for (Live& p : m_live) {
        p.age += dt;
        p.velocity = (p.velocity + settings.gravity * dt) * drag;
        p.position += p.velocity * dt;
    }
    // Removing at age >= life keeps the age share in sync below 1.
    m_live.erase(std::remove_if(m_live.begin(), m_live.end(), [](const Live& p) { return p.age >= p.life; }),
                 m_live.end());
}

void ParticleSystem::sync() {
    if (!m_system) return;
    ParticleDesc* d = m_system->server().particles(m_handle);
    if (!d) return;
    d->blend = settings.blend;
    d->layer = gameObject().layer();
    d->particles.resize(m_live.size());
    for (size_t i = 0; i < m_live.size(); ++i) {
        // An explosion particle with a life of 1.2 at age 0.6 has t = 0.5, so its size is halfway
        // from 0.4 to 2.2, which is 1.3.
        float t = m_live[i].age / m_live[i].life;
        d->particles[i].position = m_live[i].position;
        d->particles[i].size = glm::mix(settings.startSize, settings.endSize, t);
        d->particles[i].color = glm::mix(settings.startColor, settings.endColor, t);
    }
}

void ParticleSystem::describe(Describer& d) const {
    d.field("alive", aliveCount());
    d.field("playing", m_playing);
}

} // namespace rm
