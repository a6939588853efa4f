/*
 * Turns a fresh press of the use input into one ray from the player's view, and sends the message
 * up from whatever the ray meets.
 */
#include "platform/shooter/FpsUse.h"

#include "platform/engine/core/Engine.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/ShooterQueries.h"

namespace rm {

void FpsUse::update() {
    auto* in = gameObject().getComponent<FpsInput>();
    bool pressed = in && in->isActiveAndEnabled() && in->use();
    bool edge = pressed && !m_wasPressed;
    // Stored before the early returns, so a press that finds nothing is spent and holding the key
    // does not retry.
    m_wasPressed = pressed;
    if (!edge) return;
    auto* player = gameObject().getComponent<FpsPlayer>();
    if (player && player->isDead()) return;
    GameObject* v = player ? player->viewObject() : nullptr;
    Transform& t = v ? v->transform() : transform();
    auto hit = ShooterQueries::raycast(engine(), t.position(), t.forward(), reach, ShooterQueries::kAllLayers, &gameObject());
    if (!hit || !hit->object) return;
    if (hit->object->sendMessageUpwards("PickUpItem") > 0) ++m_uses;
}

} // namespace rm
