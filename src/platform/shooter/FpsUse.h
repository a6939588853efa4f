#pragma once
// The use action: the thing the player looks at within reach hears
// "PickUpItem" (a cash register, a pickup), once per press.

#include "platform/engine/core/Component.h"

namespace rm {

class FpsUse : public Component {
public:
    float reach = 2.5f;

    void update() override;
    int uses() const { return m_uses; }

private:
    bool m_wasPressed = false;
    int m_uses = 0;
};

} // namespace rm
