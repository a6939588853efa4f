/*
 * Blows up a stick once, by fuse or by damage. Damage() only lowers hitpoints; update() acts on
 * them at its next run.
 */
#include "game/weapons/dynamite.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

void dynamite::awake() {
    onMessage("Damage", [this](const rm::MessageArg& a) { Damage(a.asFloat()); });
}

void dynamite::start() { startSequence(waitanddestroy()); }

rm::Sequence dynamite::waitanddestroy() {
    co_await rm::waitSeconds(waitTime);
    explode();
}

void dynamite::update() {
    if (hitpoints <= 0.0f) explode();
}

void dynamite::explode() {
    // The fuse and the damage check can both arrive here, and the flag keeps the second from
    // making another explosion.
    if (m_exploded) return;
    m_exploded = true;
    rm::makeFrom(explosion, engine(), transform().position() + rm::kUp, transform().rotation());
    engine().destroy(&gameObject());
}

void dynamite::describe(rm::Describer& d) const {
    d.field("hitpoints", hitpoints);
    d.field("exploded", m_exploded);
}
