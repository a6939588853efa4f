/*
 * Loads the range scene again, delay seconds after it starts.
 */
#include "game/scenes/RangeRespawn.h"

#include "platform/engine/core/Engine.h"

void RangeRespawn::start() {
    invoke("respawn", delay, [this] { engine().scenes().loadScene("Range"); });
}
