/*
 * Shows one random tile from Games at each enabling of the quit dialog, after hiding them all, and
 * opens a tile's link on request.
 */
#include "game/frontend/QuitGame_Manager.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/web/LinkOpener.h"

void QuitGame_Manager::onEnable() {
    for (auto& tile : Games)
        if (rm::GameObject* g = tile.get()) g->setActive(false);
    // An empty list has no valid index to pick.
    if (Games.empty()) return;
    // The pick is used directly as an index, so it relies on range leaving out its upper bound.
    const int pick = engine().random().range(0, int(Games.size()));
    if (rm::GameObject* g = Games[size_t(pick)].get()) g->setActive(true);
}

void QuitGame_Manager::OpenLink(const std::string& url) { rm::LinkOpener::of(engine()).openLink(url); }

void QuitGame_Manager::describe(rm::Describer& d) const {
    d.beginArray("Games");
    for (const auto& tile : Games) {
        const rm::GameObject* g = tile.get();
        d.field("", g && g->activeSelf());
    }
    d.endArray();
}
