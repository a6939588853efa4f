#pragma once
// A light that flares and dies away: from `intensity` to nothing over
// `time` seconds of game time, for blasts and other one-off flashes.

#include "platform/engine/core/Component.h"

class LightFade : public rm::Component {
public:
    float intensity = 4.0f;
    float time = 0.6f;

    void update() override;

private:
    float m_age = 0.0f;
};
