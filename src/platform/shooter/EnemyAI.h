#pragma once
// A character's fighting brain, enemy or friendly (the side comes from its
// CharacterDamage).
//
// At rest it stands at its post or walks its patrol. It sees a target
// within `viewRange` and inside its view cone, by line of sight; the player
// is never seen while invisible, and once engaged the cone no longer
// matters (it keeps turning to follow). On first sight it turns and takes
// `reactionTime` before the first burst; bursts of `burstShots` shots
// follow with pauses between. A shot lands with a chance that falls with
// distance and with how fast the target moves. Losing sight stops the
// firing at once; after `giveUpTime` it goes back to its post.
// Mobile characters (walking levels) close in to `engageRange`, or, when
// hurt, run to the nearest cover point (an object tagged "EnemyCover").
// A hit makes it flinch (no fire for `flinchTime`) and turn to the shooter.
// Engaging the player from rest, it announces itself first (see announcements())
// and may shout (see EnemyShouts for who and when).
// Enemies fight the player and friendlies; friendlies fight enemies.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {

class CharacterDamage;
class FpsPlayer;

class EnemyAI : public Component {
public:
    enum class Behaviour { Post, Patrol };
    enum class State { Idle, Alert, Attack, Moving, Dead };

    Behaviour behaviour = Behaviour::Post;
    std::vector<Vec3> patrolPoints;
    bool mobile = false;
    float walkSpeed = 1.8f;
    float runSpeed = 4.0f;
    float viewRange = 35.0f;
    float viewAngle = 120.0f;      // the whole cone, degrees
    float eyeHeight = 1.6f;
    float turnSpeed = 240.0f;      // degrees a second
    float reactionTime = 0.8f;
    int burstShots = 3;
    float shotInterval = 0.15f;
    float burstPause = 1.4f;
    float damage = 8.0f;
    float accuracy = 0.85f;        // chance at point blank on a still target
    float accuracyFalloff = 30.0f; // metres at which the chance halves
    float movePenalty = 0.6f;      // share of the chance lost on a target at full run
    float engageRange = 12.0f;
    float coverSearchRadius = 15.0f;
    float flinchTime = 0.35f;
    float giveUpTime = 3.0f;

    void awake() override;
    void start() override;
    void update() override;

    // Called by the damage handler.
    void onHit(GameObject* attacker);
    void onDeath();

    State state() const { return m_state; }
    bool engaged() const { return m_engaged; }
    int shotsFired() const { return m_shotsFired; }
    // First sight of a target after being at rest: the enemy cocks its gun
    // (a sound at its position) before its reaction time runs out, so the
    // player knows where the shots will come from.
    int announcements() const { return m_announcements; }
    double announcedAt() const { return m_announcedAt; }
    int shotsHit() const { return m_shotsHit; }
    bool canSee(const GameObject& target) const;
    // What the last update chose to fight (null when it saw nothing).
    GameObject* target() const { return m_target.get(); }
    // Chance that one shot at `target` lands now.
    float hitChance(float distance, float targetSpeed) const;

    void describe(Describer& d) const override;

private:
    int m_announcements = 0;
    double m_announcedAt = -1.0;
    struct Target {
        GameObject* object = nullptr;
        FpsPlayer* player = nullptr;
        CharacterDamage* character = nullptr;
        Vec3 point{0.0f};
    };
    CharacterDamage* m_self = nullptr;
    Ref<GameObject> m_target;
    State m_state = State::Idle;
    bool m_engaged = false;
    float m_reaction = 0.0f;
    float m_lost = 0.0f;
    int m_burstLeft = 0;
    double m_nextShot = 0.0;
    double m_flinchUntil = 0.0;
    int m_patrolIndex = 0;
    Vec3 m_post{0.0f};
    Quat m_postRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_lastSeen{0.0f};
    bool m_haveCover = false;
    Vec3 m_cover{0.0f};
    int m_shotsFired = 0;
    int m_shotsHit = 0;

    bool friendly() const;
    Vec3 eye() const;
    struct Candidate {
        Target target;
        float distance = 0.0f;
    };
    mutable std::vector<Candidate> m_candidates;  // chooseTarget's scratch

    bool inView(const Target& t, bool useCone, float& dist) const;
    bool clearLine(const Target& t) const;
    bool visible(const Target& t, bool useCone) const;
    Target chooseTarget() const;
    bool turnTowards(const Vec3& point, float dt);
    bool moveTowards(const Vec3& point, float speed, float dt);
    void shoot(const Target& t);
    bool findCover();
    void holdStill();
};

} // namespace rm
