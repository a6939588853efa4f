#pragma once
// A HUD flash that shows once and goes: each time its object is switched on
// it starts at full strength, fades its whole branch out over `time`
// seconds of real time (so it also fades while the game is frozen) and
// switches its object off again, ready for the next one.

#include "platform/engine/core/Component.h"

class HudFlash : public rm::Component {
public:
    float time = 0.6f;

    void onEnable() override;
    void update() override;
    void describe(rm::Describer& d) const override;

private:
    float m_elapsed = 0.0f;
    void setAlpha(float a);
};
