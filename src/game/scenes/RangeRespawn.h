#pragma once
// On the corpse of the range's player: a moment on the ground, then the
// range opens again with a fresh body.

#include "platform/engine/core/Component.h"

class RangeRespawn : public rm::Component {
public:
    float delay = 3.0f;
    void start() override;
};
