#include "game/missions/UsePrompt.h"

#include "game/frontend/DesktopSettings.h"
#include "game/missions/AmmoBox.h"
#include "game/missions/CashregisterPickup.h"
#include "game/player/TouchControlsVisibility.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsUse.h"
#include "platform/shooter/ShooterQueries.h"

namespace {

// The first key the use action is bound to, as the settings list it; with
// fingers, a tap.
std::string useKey() {
    if (TouchControlsVisibility::wanted()) return "Tap";
    if (const rm::InputBinding* b = DesktopSettings::current().bindings.find("Use"))
        for (const rm::InputSource& s : b->sources)
            if (std::string t = s.toString(); t.rfind("key:", 0) == 0) return t.substr(4);
    return "Use";
}

}  // namespace

void UsePrompt::awake() {
    auto* b = gameObject().getComponent<rm::Button>();
    if (!b) b = gameObject().addComponent<rm::Button>();
    b->onClick.addListener([this] { m_tapped = !m_text.empty(); });
}

void UsePrompt::show(std::string text) {
    // Only a line a finger can act on catches touches.
    const bool tappable = !text.empty() && TouchControlsVisibility::wanted();
    if (auto* t = gameObject().getComponent<rm::Text>()) {
        t->raycastTarget = tappable;
        if (text != m_text) t->text = text;
    }
    m_text = std::move(text);
}

void UsePrompt::update() {
    // Found once, not walked for every frame.
    rm::FpsUse* use = m_use.get();
    if (!use) m_use = use = engine().findObjectOfType<rm::FpsUse>();
    auto* player = use ? use->gameObject().getComponent<rm::FpsPlayer>() : nullptr;
    auto* in = use ? use->gameObject().getComponent<rm::FpsInput>() : nullptr;
    // A tap is one press, held for a single frame so a box behind the one
    // taken is not taken with it.
    if (m_pressing && in) in->usePress = false;
    m_pressing = false;
    if (m_tapped && in && player && !player->isDead()) in->usePress = m_pressing = true;
    m_tapped = false;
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
