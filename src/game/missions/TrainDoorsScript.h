#pragma once
// The train's doors: the player stepping aboard sends the train off.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm { class Animator; }

class TrainDoorsScript : public rm::Component {
public:
    rm::Ref<rm::Animator> train;

    void awake() override;
    void onTriggerEnter(const rm::Contact& c) override;
};
