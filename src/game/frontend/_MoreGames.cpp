/*
 * Both buttons close the dialog by switching its object off, "yes" under one condition.
 */
#include "game/frontend/_MoreGames.h"

#include "game/frontend/PromptServices.h"
#include "platform/engine/core/GameObject.h"

void _MoreGames::btnYes() {
    if (PromptServices::of(engine()).hasAdManager()) gameObject().setActive(false);
}

void _MoreGames::btnNo() { gameObject().setActive(false); }
