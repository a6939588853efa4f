#pragma once
// Who among the enemies may shout, and when: an enemy calls out as it
// engages the player from rest, a reaction time before its first shot. A
// shout is once per engagement; the same enemy keeps quiet for kOwnCooldown
// after one, and the whole level for kGap after anyone's, so a wave that
// sights the player together gives one call, not a choir. Takes go round
// shout_1..n in a fixed order (never one twice running), so the game's dice
// are never touched. Owned by the engine (one per engine, fresh in a test).

#include "platform/engine/core/Math.h"

#include <cstdint>
#include <unordered_map>

namespace rm {

class Engine;

class EnemyShouts {
public:
    static constexpr double kGap = 2.0;
    static constexpr double kOwnCooldown = 10.0;

    static EnemyShouts& of(Engine& engine);

    // An enemy (by object id) engages at `now` (game seconds): true, and the
    // shout played at `mouth` when the engine has audio, if the rules let it call.
    bool engage(Engine& engine, uint64_t who, const Vec3& mouth, double now);

    int shouts() const { return m_shouts; }
    int lastTake() const { return m_lastTake; }

private:
    int m_shouts = 0;
    int m_lastTake = 0;
    double m_lastAt = -1e9;
    std::unordered_map<uint64_t, double> m_lastBy;
};

} // namespace rm
