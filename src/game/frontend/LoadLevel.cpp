/*
 * Restores normal game speed, then loads scene 1 through a delayed named message.
 */
#include "game/frontend/LoadLevel.h"
#include "platform/engine/core/Engine.h"

void LoadLevel::start() {
    engine().time().setTimeScale(1.0f);
    onMessage("nextLevel", [this] { nextLevel(); });
    invoke("nextLevel", 3.0f);
}

void LoadLevel::nextLevel() { engine().scenes().loadScene(1); }
