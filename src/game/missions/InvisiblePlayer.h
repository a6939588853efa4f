#pragma once
// A cover zone: while the player is inside its trigger volume enemies do
// not see the player.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm { class FpsPlayer; }

class InvisiblePlayer : public rm::Component {
public:
    rm::Ref<rm::FpsPlayer> player;

    void awake() override;
    void onTriggerEnter(const rm::Contact& c) override;
    void onTriggerStay(const rm::Contact& c) override;
    void onTriggerExit(const rm::Contact& c) override;
    void onDisable() override;

private:
    static bool isPlayer(const rm::Contact& c);
};
