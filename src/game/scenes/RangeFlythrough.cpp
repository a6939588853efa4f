/*
 * Switches off, once, the components that move the player, turn the view or work a gun. It acts on
 * the first update, and whatever is created after that stays enabled.
 */
#include "game/scenes/RangeFlythrough.h"

#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/weapons/Firearm.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/weaponkit/KitCameraRotator.h"

void RangeFlythrough::update() {
    if (m_done) return;
    rm::Engine& e = engine();
    for (auto* c : e.findObjectsOfType<playercontroller>()) c->setEnabled(false);
    for (auto* c : e.findObjectsOfType<playerrotate>()) c->setEnabled(false);
    for (auto* c : e.findObjectsOfType<rm::KitCameraRotator>()) c->setEnabled(false);
    for (auto* c : e.findObjectsOfType<Firearm>()) c->setEnabled(false);
    m_done = true;
}
