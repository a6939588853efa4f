/*
 * Holds the player's hit points and carries the player through damage, death and revival. Damage
 * arrives by direct call or as a "Damage" message, and the hit that empties the hit points leads
 * to die(), which switches off the control components, starts the view's fall and tells the rules.
 * Setting positive hit points on a dead player undoes this through revive(). Between awake() and
 * destruction the player is listed in the CharacterRegistry.
 */
#include "platform/shooter/FpsPlayer.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/CharacterRegistry.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsMotor.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/ShooterSounds.h"
#include "platform/shooter/WeaponSet.h"

namespace rm {

FpsPlayer::~FpsPlayer() {
    // m_registeredIn is set only in awake(), so a player that never awoke has nothing to remove.
    if (m_registeredIn) CharacterRegistry::remove(m_registeredIn, this);
}

void FpsPlayer::awake() {
    m_registeredIn = &engine();
    CharacterRegistry::add(engine(), this);
    if (!view) view = gameObject().findChild("View");
    onMessage("Damage", [this](const MessageArg& a) { applyDamage(a.asFloat()); });
}

void FpsPlayer::update() {
    Vec3 p = transform().position();
    float dt = engine().time().deltaTime();
    // The first update has no earlier position and reports zero; a frame with no elapsed time
    // keeps the previous velocity instead of dividing by zero.
    if (m_havePosition && dt > 0.0f) m_velocity = (p - m_lastPosition) / dt;
    else if (dt > 0.0f) m_velocity = Vec3(0.0f);
    m_lastPosition = p;
    m_havePosition = true;
}

GameObject* FpsPlayer::viewObject() const { return view.get(); }

Vec3 FpsPlayer::eyePosition() const {
    if (GameObject* v = view.get()) return v->transform().position();
    return transform().position() + Vec3(0.0f, viewHeight, 0.0f);
}

void FpsPlayer::setHitPoints(float hp) {
    m_hitPoints = hp;
    if (m_dead && hp > 0.0f) revive();
}

void FpsPlayer::applyDamage(float amount, const Vec3& from) {
    // Tested here as well as in the overload below, so that an ignored hit leaves m_lastHitFrom
    // unchanged.
    if (m_dead || invulnerable || m_hitPoints <= 0.0f) return;
    m_lastHitFrom = from;
    applyDamage(amount);
}

void FpsPlayer::applyDamage(float amount) {
    if (m_dead || invulnerable || m_hitPoints <= 0.0f) return;
    ++m_hitsTaken;
    // Not clamped: 10 points less a hit of 25 leaves -15.
    m_hitPoints -= amount;
    ShooterSounds::variantAt(engine(), "hurt", eyePosition(), 0.9f);
    if (m_hitPoints <= 0.0f) die();
}

void FpsPlayer::die() {
    m_dead = true;
    m_disabledByDeath.clear();
    GameObject& go = gameObject();
    auto off = [this](Component* c) {
        // Only components that were enabled are remembered, so revive() does not switch on one
        // that was already off before death.
        if (c && c->enabled()) {
            c->setEnabled(false);
            m_disabledByDeath.emplace_back(c);
        }
    };
    if (auto* in = go.getComponent<FpsInput>()) {
        in->clear();
        off(in);
    }
    off(go.getComponent<FpsMotor>());
    off(go.getComponent<FpsLook>());
    off(go.getComponent<WeaponSet>());
    if (GameObject* v = view.get(); v && isActiveAndEnabled())
        m_dropSequence = startSequence(dropView(engine(), v->transform(), viewHeight, deadViewHeight));
    Log::debug("player died");
    // Comes last, so the rules are told when m_dead is set and the controls are already off.
    ShooterRules::of(engine()).playerDied(*this);
}

void FpsPlayer::revive() {
    m_dead = false;
    // Stopped before the view is reset, or its next step would sink and roll the view again.
    if (m_dropSequence) stopSequence(m_dropSequence);
    m_dropSequence = 0;
    if (GameObject* v = view.get()) {
        Vec3 lp = v->transform().localPosition();
        v->transform().setLocalPosition({lp.x, viewHeight, lp.z});
        Vec3 e = v->transform().localEulerAngles();
        v->transform().setLocalEulerAngles({e.x, e.y, 0.0f});
    }
    for (auto& c : m_disabledByDeath)
        if (Component* comp = c.get()) comp->setEnabled(true);
    m_disabledByDeath.clear();
}

// Runs one step a frame from the position and angles read at its start, changing only height and
// roll. Halfway, at 0.3 s, k is 0.5 and the roll 17.5 degrees.
Sequence FpsPlayer::dropView(Engine& engine, Transform& view, float fromHeight, float toHeight) {
    // The view sinks and rolls over as the player falls.
    const float duration = 0.6f;
    float t = 0.0f;
    Vec3 lp = view.localPosition();
    Vec3 e = view.localEulerAngles();
    while (t < duration) {
        co_await nextFrame();
        t += engine.time().deltaTime();
        // Pinned to 1 on the last step, so a long frame still ends exactly at toHeight and 35
        // degrees.
        float k = t >= duration ? 1.0f : t / duration;
        view.setLocalPosition({lp.x, fromHeight + (toHeight - fromHeight) * k, lp.z});
        view.setLocalEulerAngles({e.x, e.y, 35.0f * k});
    }
}

void FpsPlayer::describe(Describer& d) const {
    d.field("hitPoints", m_hitPoints);
    d.field("dead", m_dead);
    d.field("invisible", invisible);
    if (auto* ws = gameObject().getComponent<WeaponSet>()) {
        d.field("weapon", ws->currentIndex());
        if (const FpsWeapon* w = ws->currentWeapon()) {
            d.field("weaponName", w->gun().name);
            d.field("clip", w->clip());
            d.field("reserve", w->reserve());
        }
    }
}

} // namespace rm
