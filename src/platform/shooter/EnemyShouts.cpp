#include "platform/shooter/EnemyShouts.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/Engine.h"

namespace rm {

EnemyShouts& EnemyShouts::of(Engine& engine) { return engine.owned<EnemyShouts>(); }

bool EnemyShouts::engage(Engine& engine, uint64_t who, const Vec3& mouth, double now) {
    if (now - m_lastAt < kGap) return false;
    if (auto it = m_lastBy.find(who); it != m_lastBy.end() && now - it->second < kOwnCooldown) return false;
    m_lastAt = now;
    m_lastBy[who] = now;
    ++m_shouts;
    if (!AudioSystem::of(engine)) return true;
    const auto takes = ClipLibrary::standard().variants("shout");
    if (takes.empty()) return true;
    // Steps of n - 1 round a ring of n visit every take, none twice running.
    const int n = int(takes.size());
    m_lastTake = (m_shouts - 1) * (n - 1) % n + 1;
    if (AudioSource* s = AudioSource::playClipAtPoint(engine, takes[size_t(m_lastTake - 1)], mouth, 1.0f))
        s->setMinDistance(10.0f);  // a shout carries across the street
    return true;
}

} // namespace rm
