#pragma once
// Activates the level controller of the chosen campaign.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

class LevelControllerManager : public rm::Component {
public:
    std::vector<rm::Ref<rm::GameObject>> LevelControllers;
    void awake() override;
};
