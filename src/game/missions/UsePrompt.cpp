#include "game/missions/UsePrompt.h"

#include "game/frontend/DesktopSettings.h"
#include "game/missions/AmmoBox.h"
#include "game/missions/CashregisterPickup.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsUse.h"
#include "platform/shooter/ShooterQueries.h"

namespace {

// The first key the use action is bound to, as the settings list it.
std::string useKey() {
    if (const rm::InputBinding* b = DesktopSettings::current().bindings.find("Use"))
        for (const rm::InputSource& s : b->sources)
            if (std::string t = s.toString(); t.rfind("key:", 0) == 0) return t.substr(4);
    return "Use";
}

}  // namespace

void UsePrompt::show(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    if (auto* t = gameObject().getComponent<rm::Text>()) t->text = m_text;
}

void UsePrompt::update() {
    rm::FpsUse* use = engine().findObjectOfType<rm::FpsUse>();
    auto* player = use ? use->gameObject().getComponent<rm::FpsPlayer>() : nullptr;
    if (!player || player->isDead()) return show("");
    // The same ray the use action casts.
    rm::GameObject* v = player->viewObject();
    rm::Transform& t = v ? v->transform() : player->transform();
    auto hit = rm::ShooterQueries::raycast(engine(), t.position(), t.forward(), use->reach, rm::ShooterQueries::kAllLayers,
                                           &player->gameObject());
    rm::GameObject* o = hit ? hit->object : nullptr;
    for (; o; o = o->parent()) {
        if (o->getComponent<AmmoBox>()) return show(useKey() + "  Take the ammunition");
        if (o->getComponent<CashregisterPickup>()) return show(useKey() + "  Take the cash");
    }
    show("");
}
