/*
 * tie() puts one component on each object: the button's copy switches the edge on and off with
 * itself, while the edge's copy only hides itself again if enabled while the button is inactive.
 */
#include "game/frontend/ButtonEdge.h"
#include "platform/engine/core/GameObject.h"

void ButtonEdge::tie(rm::GameObject& button, rm::GameObject& edge) {
    auto* onEdge = edge.addComponent<ButtonEdge>();
    onEdge->onEdge = true;
    onEdge->partner = &button;
    button.addComponent<ButtonEdge>()->partner = &edge;
}

void ButtonEdge::onEnable() {
    if (!partner) return;
    if (onEdge) {
        if (!partner->activeSelf()) gameObject().setActive(false);
    } else {
        partner->setActive(true);
    }
}

void ButtonEdge::onDisable() {
    if (partner && !onEdge) partner->setActive(false);
}
