/*
 * Compares the menu's visibility with the camera's state each frame and writes only on a
 * difference; a missing menu counts as hidden.
 */
#include "game/scenes/TownBackdrop.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"

void TownBackdrop::update() {
    rm::Camera* c = camera.get();
    if (!c) return;
    const bool shown = menu && menu->activeInHierarchy();
    if (c->enabled() != shown) c->setEnabled(shown);
}
