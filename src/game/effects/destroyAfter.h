#pragma once
// Removes its object once it is `destroyTime` seconds old (spent cases,
// puffs, decals).

#include "platform/engine/core/Component.h"

class destroyAfter : public rm::Component {
public:
    float destroyTime = 5.0f;
    float timer = 0.0f;

    void update() override;
};
