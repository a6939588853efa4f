/*
 * Each update decides which of four HUD marks show, from the player's state, its hit counters and
 * the enemies' announcements. Hits landed and taken are noticed by comparing running counts with
 * those of the previous update, which start countdowns. The damage and spotted marks share
 * ringDirection() to turn a world position into a place on the ring. All four stay hidden unless
 * the game is being played and the player is alive.
 */
#include "game/player/CombatMarkers.h"

#include "game/missions/UIController.h"
#include "game/player/PointerLock.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/WeaponHitHandler.h"

#include <algorithm>
#include <cmath>

namespace {
// Skips unset marks and calls setActive only on a change, as this runs every frame.
void show(const rm::Ref<rm::GameObject>& o, bool on) {
    if (rm::GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
}
} // namespace

rm::Vec2 CombatMarkers::ringDirection(const rm::Vec3& at, const rm::Vec3& forward, const rm::Vec3& right, const rm::Vec3& from) {
    rm::Vec2 flat(glm::dot(from - at, right), glm::dot(from - at, forward));
    // A source at the player's own position has no direction, so it counts as ahead instead of
    // dividing by zero.
    const float length = glm::length(flat);
    return length < 1e-4f ? rm::Vec2(0.0f, 1.0f) : flat / length;
}

const char* CombatMarkers::damageSprite(rm::Vec2 direction) {
    static const char* const kSides[] = {"hit_from_0", "hit_from_1", "hit_from_2", "hit_from_3",
                                         "hit_from_4", "hit_from_5", "hit_from_6", "hit_from_7"};
    const float turns = std::atan2(direction.x, direction.y) / (2.0f * 3.14159265f);  // clockwise from ahead
    // Masking with 7 wraps negative turns: right (1, 0) is 0.25 turns, side 2; left (-1, 0) is
    // -0.25 turns, -2, which becomes side 6.
    const int side = int(std::lround(turns * 8.0f)) & 7;
    return kSides[side];
}

void CombatMarkers::update() {
    rm::FpsPlayer* p = player.get();
    UIController* hud = gameObject().getComponent<UIController>();
    if (!p || !hud) return;
    // Unscaled time lets the countdowns run on while the time scale is zero.
    const float dt = engine().time().unscaledDeltaTime();
    const bool playing = PointerLock::playing(*hud, engine().time().timeScale()) && !p->isDead();
    auto* aim = p->gameObject().getComponent<rm::FpsAim>();
    show(crosshair, playing && !(aim && aim->zoomed()));

    if (auto* hits = p->gameObject().getComponentInChildren<rm::WeaponHitHandler>(true)) {
        // A new hit restarts the countdown and does not add to it; the count is then stored even
        // if it went down.
        if (hits->charactersHit() > m_hits) m_hitLeft = kHitMarkerSeconds;
        m_hits = hits->charactersHit();
    }
    m_hitLeft = std::max(0.0f, m_hitLeft - dt);
    show(hitMarker, playing && m_hitLeft > 0.0f);

    // The latest enemy to spot the player, while its warning lasts.
    const double now = engine().time().time();
    const rm::EnemyAI* spotter = nullptr;
    for (const rm::EnemyAI* e : engine().findObjectsOfType<rm::EnemyAI>())
        if (e->announcements() > 0 && now - e->announcedAt() < kSpottedSeconds && e->state() != rm::EnemyAI::State::Dead &&
            (!spotter || e->announcedAt() > spotter->announcedAt()))
            spotter = e;
    show(spottedMarker, playing && spotter);
    if (rm::GameObject* m = spottedMarker.get(); m && spotter) {
        const rm::Transform& t = p->transform();
        const rm::Vec2 dir = ringDirection(t.position(), t.forward(), t.right(), spotter->transform().position());
        // 24 units outside the damage ring, at 154, so the two marks do not overlap at the same
        // angle.
        if (auto* rt = m->getComponent<rm::RectTransform>()) rt->anchoredPosition = dir * (kRingRadius + 24.0f);
    }

    // A hit with no known source starts no countdown, but it is still counted below, so it cannot
    // light the mark later.
    if (p->hitsTaken() > m_taken && p->lastHitFrom()) m_damageLeft = kDamageSeconds;
    m_taken = p->hitsTaken();
    m_damageLeft = std::max(0.0f, m_damageLeft - dt);
    show(damageMarker, playing && m_damageLeft > 0.0f);
    if (rm::GameObject* m = damageMarker.get(); m && m_damageLeft > 0.0f && p->lastHitFrom()) {
        const rm::Transform& t = p->transform();
        const rm::Vec2 dir = ringDirection(t.position(), t.forward(), t.right(), *p->lastHitFrom());
        if (auto* rt = m->getComponent<rm::RectTransform>()) rt->anchoredPosition = dir * kRingRadius;
        if (auto* img = m->getComponent<rm::Image>()) {
            // Opaque until half the time is left, then a linear fade: with 1.2 seconds in all, 0.3
            // left gives 0.5.
            img->color.a = std::min(1.0f, m_damageLeft / (kDamageSeconds * 0.5f));
            const char* sprite = damageSprite(dir);
            if (img->sprite != sprite) img->sprite = sprite;
        }
    }
}

void CombatMarkers::describe(rm::Describer& d) const {
    auto on = [](const rm::Ref<rm::GameObject>& o) { return o && o->activeSelf(); };
    d.field("crosshair", on(crosshair));
    d.field("hitMarker", on(hitMarker));
    d.field("damageMarker", on(damageMarker));
    d.field("spottedMarker", on(spottedMarker));
}
