/*
 * Adds up frame times and skips the destroy call once the object is already marked destroyed.
 */
#include "game/effects/destroyAfter.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

void destroyAfter::update() {
    timer += engine().time().deltaTime();
    if (timer >= destroyTime && !gameObject().isDestroyed()) engine().destroy(&gameObject());
}
