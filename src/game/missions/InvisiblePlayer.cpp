/*
 * Sets the player's invisible flag while a player collider touches the trigger, and clears it on
 * exit or when the component is disabled.
 */
#include "game/missions/InvisiblePlayer.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/FpsPlayer.h"

namespace {
rm::GameObject* rootOf(rm::GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}
}  // namespace

void InvisiblePlayer::awake() {
    if (!player) player = engine().findObjectOfType<rm::FpsPlayer>(true);
}

// The tag may sit on the touching object itself or on its topmost parent.
bool InvisiblePlayer::isPlayer(const rm::Contact& c) {
    return c.other && (c.other->compareTag("Player") || rootOf(c.other)->compareTag("Player"));
}

void InvisiblePlayer::onTriggerEnter(const rm::Contact& c) {
    if (isPlayer(c) && player) player->invisible = true;
}

// Setting the flag again on each stay restores it after the exit from an overlapping zone has
// cleared it.
void InvisiblePlayer::onTriggerStay(const rm::Contact& c) {
    if (isPlayer(c) && player) player->invisible = true;
}

void InvisiblePlayer::onTriggerExit(const rm::Contact& c) {
    if (!isPlayer(c)) return;
    rm::Log::debug("other.transform.root.tag " + rootOf(c.other)->tag());
    if (player) player->invisible = false;
}

void InvisiblePlayer::onDisable() {
    if (player) player->invisible = false;
}
