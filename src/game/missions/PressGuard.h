#pragma once
// Keeps a dialog's buttons from taking presses for a moment after it
// appears, so a click or a pad press meant for the fight (the player died,
// or won, while firing) does not press whatever came up under it. Works in
// real time, as the dialogs it guards freeze the game.
//
// Sits on the dialog's root; uses (or adds) the dialog's CanvasGroup.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class CanvasGroup;
}

class PressGuard : public rm::Component {
public:
    static constexpr float kSeconds = 0.4f;

    void awake() override;
    void onEnable() override;
    void update() override;

    bool guarding() const { return m_left > 0.0f; }
    void describe(rm::Describer& d) const override;

private:
    rm::Ref<rm::CanvasGroup> m_group;
    float m_left = 0.0f;
};
