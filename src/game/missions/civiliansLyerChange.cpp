/*
 * Puts each listed civilian that still exists on layer 1 whenever the component is enabled.
 */
#include "game/missions/civiliansLyerChange.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

void civiliansLyerChange::onEnable() {
    rm::Log::debug("civilians move to layer 1");
    for (auto& c : civilians)
        if (c) c->setLayer(1);
}
