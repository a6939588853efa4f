#pragma once
// Ties a menu button to the dark edge drawn behind it (a sibling, so it
// paints first): one sits on each, naming the other, and the edge shows
// exactly while the button does, so a hidden button leaves no empty frame.
// The edge's side covers a button hidden while its panel was: the button
// then never passes through a disable of its own.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class GameObject;
}

class ButtonEdge : public rm::Component {
public:
    rm::Ref<rm::GameObject> partner;
    bool onEdge = false;  // sits on the edge (else on the button)

    // Ties `edge` to `button` both ways.
    static void tie(rm::GameObject& button, rm::GameObject& edge);

    void onEnable() override;
    void onDisable() override;
};
