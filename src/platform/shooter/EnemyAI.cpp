/*
 * Runs one character's brain: each update picks a target, turns and moves, then fires in bursts
 * once the reaction time has passed. With no target it watches the last known spot for a while,
 * then goes back to its patrol or post. m_engaged ties this together: while it is set, the view
 * cone is dropped and a lost target is not forgotten until giveUpTime. CharacterDamage calls onHit
 * for a wound and onDeath at the end, after which update does nothing more.
 */
#include "platform/shooter/EnemyAI.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/CharacterRegistry.h"
#include "platform/shooter/EnemyShouts.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/ShooterQueries.h"
#include "platform/shooter/ShooterSounds.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {
// Degrees about the up axis: 0 looks along +z and 90 along +x.
float yawOf(const Vec3& dir) { return glm::degrees(std::atan2(dir.x, dir.z)); }
}  // namespace

void EnemyAI::awake() { m_self = gameObject().getComponent<CharacterDamage>(); }

void EnemyAI::start() {
    m_post = transform().position();
    m_postRotation = transform().rotation();
}

Vec3 EnemyAI::eye() const { return transform().position() + Vec3(0.0f, eyeHeight, 0.0f); }

bool EnemyAI::friendly() const { return m_self && m_self->isFriendly; }

// The cheap half of the sight test. `dist` is filled in for chooseTarget to sort by. viewAngle is
// the whole cone, so 120 allows 60 degrees to either side, and height is left out of it.
bool EnemyAI::inView(const Target& t, bool useCone, float& dist) const {
    if (!t.object) return false;
    Vec3 to = t.point - eye();
    dist = glm::length(to);
    if (dist > viewRange) return false;
    if (useCone && dist > 1e-3f) {
        Vec3 f = transform().forward();
        Vec3 flat(to.x, 0.0f, to.z);
        // A target straight above or below has no horizontal direction to normalize, so it passes
        // the cone.
        if (glm::length(flat) > 1e-3f) {
            float cosA = glm::dot(glm::normalize(Vec3(f.x, 0.0f, f.z)), glm::normalize(flat));
            if (cosA < std::cos(glm::radians(viewAngle * 0.5f))) return false;
        }
    }
    return true;
}

// Both bodies are handed to the ray test, the brain's own and the target's.
bool EnemyAI::clearLine(const Target& t) const {
    return ShooterQueries::lineOfSight(engine(), eye(), t.point, ShooterQueries::bodyOf(&gameObject()), ShooterQueries::bodyOf(t.object));
}

bool EnemyAI::visible(const Target& t, bool useCone) const {
    float dist = 0.0f;
    return inView(t, useCone, dist) && clearLine(t);
}

bool EnemyAI::canSee(const GameObject& target) const {
    Target t;
    t.object = const_cast<GameObject*>(&target);
    if (auto* p = target.getComponent<FpsPlayer>()) {
        if (p->invisible || p->isDead()) return false;
        t.point = p->eyePosition();
    } else if (auto* c = target.getComponent<CharacterDamage>()) {
        if (c->isDead()) return false;
        t.point = c->aimPoint();
    } else {
        t.point = target.transform().position();
    }
    // Same cone rule as chooseTarget, but sides are not compared: canSee answers for friends too.
    return visible(t, !m_engaged);
}

EnemyAI::Target EnemyAI::chooseTarget() const {
    // The nearest target in view with a clear line. Rays are the cost, so
    // the cheap range and cone tests come first and rays go out nearest
    // first: the first clear one is the answer. Equal distances keep the
    // order of the registry (players, then characters as they were made).
    std::vector<Candidate>& in = m_candidates;
    // The buffer is a member and clear keeps its capacity, so a search need not allocate each
    // frame.
    in.clear();
    bool useCone = !m_engaged;
    auto consider = [&](Target t) {
        float d = 0.0f;
        if (inView(t, useCone, d)) in.push_back({t, d});
    };
    const Engine& eng = engine();
    if (!friendly()) {
        CharacterRegistry::eachPlayer(eng, [&](FpsPlayer* p) {
            if (p->invisible || p->isDead()) return;
            consider({&p->gameObject(), p, nullptr, p->eyePosition()});
        });
    }
    // Equal flags mean the same side, so friendlies pick enemies and enemies pick friendlies.
    CharacterRegistry::eachCharacter(eng, [&](CharacterDamage* c) {
        if (c == m_self || c->isDead() || c->isFriendly == friendly()) return;
        consider({&c->gameObject(), nullptr, c, c->aimPoint()});
    });
    std::stable_sort(in.begin(), in.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : in)
        if (clearLine(c.target)) return c.target;
    return {};
}

// Accuracy halves at a distance of accuracyFalloff, and speed counts in full from 6 upwards. With
// accuracy 0.8, falloff 20 and movePenalty 0.5, a target 20 away moving at 3 gives 0.4 * 0.75 =
// 0.3. The floor of 0.1 keeps the division from hitting zero.
float EnemyAI::hitChance(float distance, float targetSpeed) const {
    float p = accuracy / (1.0f + std::max(0.0f, distance) / std::max(0.1f, accuracyFalloff));
    p *= 1.0f - movePenalty * std::clamp(targetSpeed / 6.0f, 0.0f, 1.0f);
    return std::clamp(p, 0.0f, 1.0f);
}

// Turns about the up axis only and reports whether the target is within 10 degrees, which update
// needs before it lets a shot go. The rotation is rebuilt from the yaw, so any pitch or roll is
// cleared.
bool EnemyAI::turnTowards(const Vec3& point, float dt) {
    Vec3 to = point - transform().position();
    to.y = 0.0f;
    if (glm::length(to) < 1e-3f) return true;
    float current = transform().eulerAngles().y;
    float target = yawOf(to);
    float delta = deltaAngle(current, target);
    float step = turnSpeed * dt;
    // Snaps to the target once it is within one step, so the turn does not swing past it: at
    // turnSpeed 180 and a 0.02 s frame, a step is 3.6 degrees.
    float next = std::abs(delta) <= step ? target : current + (delta > 0 ? step : -step);
    transform().setRotation(quatFromEuler({0.0f, next, 0.0f}));
    return std::abs(deltaAngle(next, target)) < 10.0f;
}

// Returns true on arrival, judged on the horizontal distance. Call it each frame until then.
bool EnemyAI::moveTowards(const Vec3& point, float speed, float dt) {
    Vec3 p = transform().position();
    Vec3 to = point - p;
    to.y = 0.0f;
    float d = glm::length(to);
    // On a nav mesh the agent walks the path; elsewhere a straight line.
    if (auto* agent = gameObject().getComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) {
        agent->setSpeed(speed);
        agent->setStopped(false);
        // Sets a new destination only when the goal has moved more than half a metre, not for each
        // small step of a walking target.
        if (glm::length(agent->destination() - point) > 0.5f) agent->setDestination(point);
        // The agent halts at its stopping distance, so arrival has to allow for it: 0.5 gives a
        // limit of 0.7.
        return d < std::max(0.3f, agent->stoppingDistance() + 0.2f);
    }
    if (d < 0.2f) return true;
    float step = std::min(d, speed * dt);
    // `to` is flat, so the height stays as it was, and the step is capped at d so it cannot
    // overshoot.
    transform().setPosition(p + to / d * step);
    return false;
}

// Remembers the position of the nearest active "EnemyCover" object. `best` starts at the search
// radius, so anything at or beyond it is ignored. This walks every object of the loaded scenes;
// update calls it only while no cover is held.
bool EnemyAI::findCover() {
    float best = coverSearchRadius;
    bool found = false;
    for (Scene* s : engine().loadedScenes())
        for (auto& o : s->objects()) {
            if (!o || o->isDestroyed() || !o->activeInHierarchy() || !o->compareTag("EnemyCover")) continue;
            float d = glm::length(o->transform().position() - transform().position());
            if (d < best) {
                best = d;
                m_cover = o->transform().position();
                found = true;
            }
        }
    m_haveCover = found;
    return found;
}

void EnemyAI::shoot(const Target& t) {
    ++m_shotsFired;
    ShooterSounds::at(engine(), "shot_revolver", eye(), 0.8f);
    float dist = glm::length(t.point - eye());
    // Only a player's speed makes it harder to hit; a character counts as standing still.
    float speed = t.player ? glm::length(t.player->velocity()) : 0.0f;
    // A miss has still made its sound and counted as a shot fired.
    if (engine().random().value() >= hitChance(dist, speed)) return;
    ++m_shotsHit;
    if (t.player) t.player->applyDamage(damage, eye());
    else if (t.character) t.character->applyDamage(damage, &gameObject(), glm::normalize(t.point - eye()));
}

void EnemyAI::onHit(GameObject* attacker) {
    if (m_state == State::Dead) return;
    // Flinching holds back shots only; turning and moving go on.
    m_flinchUntil = engine().time().time() + flinchTime;
    if (attacker) {
        // With an attacker known, the brain is engaged without having seen anyone: update turns it
        // to that spot with no view cone. A blow without an attacker only makes it flinch.
        m_engaged = true;
        m_lastSeen = attacker->transform().position();
        // Being hit uses up at least half the reaction time: with 0.8 s, no more than 0.4 s is
        // left before it may fire.
        m_reaction = std::max(m_reaction, reactionTime * 0.5f);
        m_lost = 0.0f;
        if (m_state == State::Idle) m_state = State::Alert;
    }
}

// Only pauses the agent; the next moveTowards sets it going again.
void EnemyAI::holdStill() {
    if (auto* agent = gameObject().getComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled()) agent->setStopped(true);
}

void EnemyAI::onDeath() {
    // The dead state makes both update and onHit return early.
    m_state = State::Dead;
    m_target = nullptr;
    if (auto* agent = gameObject().getComponent<NavMeshAgent>()) agent->setEnabled(false);
    m_engaged = false;
    setEnabled(false);
}

void EnemyAI::update() {
    if (m_state == State::Dead) return;
    float dt = engine().time().deltaTime();
    if (dt <= 0.0f) return;
    double now = engine().time().time();
    Target t = chooseTarget();
    m_target = t.object;
    if (!t.object) {
        // Out of sight: no more shots at what cannot be seen.
        m_burstLeft = 0;
        // m_reaction is kept while the target is out of sight, so one that reappears before
        // giveUpTime meets no fresh delay. Giving up resets it.
        if (m_engaged) {
            m_lost += dt;
            turnTowards(m_lastSeen, dt);
            if (m_lost >= giveUpTime) {
                m_engaged = false;
                m_reaction = 0.0f;
                m_state = State::Idle;
            }
            return;
        }
        m_state = State::Idle;
        if (behaviour == Behaviour::Patrol && !patrolPoints.empty()) {
            // The modulo keeps the index in range even if the list has become shorter since.
            Vec3 wp = patrolPoints[size_t(m_patrolIndex) % patrolPoints.size()];
            turnTowards(wp, dt);
            if (moveTowards(wp, walkSpeed, dt)) m_patrolIndex = (m_patrolIndex + 1) % int(patrolPoints.size());
        } else if (mobile && glm::length(transform().position() - m_post) > 0.3f) {
            turnTowards(m_post, dt);
            moveTowards(m_post, walkSpeed, dt);
        }
        return;
    }
    // Must come before m_engaged is set, so the shout is given once per engagement. A brain
    // already engaged by a hit does not shout.
    if (!m_engaged && t.player) {
        ++m_announcements;
        m_announcedAt = now;
        ShooterSounds::at(engine(), "weapon_ready", eye(), 1.0f);
        EnemyShouts::of(engine()).engage(engine(), gameObject().id(), eye(), now);
    }
    m_engaged = true;
    m_lost = 0.0f;
    m_lastSeen = t.object->transform().position();
    bool facing = turnTowards(t.point, dt);
    float dist = glm::length(t.point - eye());
    if (mobile) {
        bool hurt = m_self && m_self->hitPoints < 50.0f;
        // The order matters: cover is searched for only when none is held, and the run starts only
        // when there is some. On arrival moveTowards returns true and the brain fights from there;
        // until then it returns without shooting.
        if (hurt && (m_haveCover || findCover()) && !moveTowards(m_cover, runSpeed, dt)) {
            m_state = State::Moving;
            return;
        }
        // Closing in does not return, so it may fire while it advances. A hurt character does not
        // advance.
        if (!hurt && dist > engageRange) {
            moveTowards(t.object->transform().position(), runSpeed, dt);
            m_state = State::Moving;
        } else {
            holdStill();
        }
    }
    // Counts only frames in which a target is seen.
    if (m_reaction < reactionTime) {
        m_reaction += dt;
        if (m_state != State::Moving) m_state = State::Alert;
        return;
    }
    if (m_state != State::Moving) m_state = State::Attack;
    // The small margin keeps rounding in the summed time from putting off a shot that is due this
    // frame.
    if (!facing || now < m_flinchUntil || now + 1e-6 < m_nextShot) return;
    if (m_burstLeft <= 0) m_burstLeft = burstShots;
    shoot(t);
    --m_burstLeft;
    // With burstShots 3, shotInterval 0.2 and burstPause 1, shots go out at 0, 0.2 and 0.4 s and
    // the next burst at 1.4 s, each at the first frame after it is due. Losing the target clears
    // m_burstLeft, so the next burst is a full one.
    m_nextShot = now + (m_burstLeft > 0 ? shotInterval : burstPause);
}

void EnemyAI::describe(Describer& d) const {
    // Indexed by the value of m_state, so the names must follow the order of State, and a new
    // state needs a name here.
    static const char* names[] = {"idle", "alert", "attack", "moving", "dead"};
    d.field("state", names[int(m_state)]);
    d.field("engaged", m_engaged);
    d.field("shotsFired", m_shotsFired);
    d.field("shotsHit", m_shotsHit);
}

} // namespace rm
