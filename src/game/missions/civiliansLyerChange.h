#pragma once
// Moves the civilians of a scene to layer 1 when enabled, where the
// player's shots treat them as breakables first.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

class civiliansLyerChange : public rm::Component {
public:
    std::vector<rm::Ref<rm::GameObject>> civilians;
    void onEnable() override;
};
