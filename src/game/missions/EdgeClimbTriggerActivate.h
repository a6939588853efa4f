#pragma once
// Arms a climb: entering this zone switches on the trigger at the edge.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm { class BoxCollider; }

class EdgeClimbTriggerActivate : public rm::Component {
public:
    rm::Ref<rm::BoxCollider> triggerToActivate;

    void onTriggerEnter(const rm::Contact& c) override;
};
