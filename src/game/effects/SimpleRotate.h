#pragma once
// Spins or rocks an object about the world up axis, back and forth for
// ever, each time it is enabled.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/tween/Ease.h"

class SimpleRotate : public rm::Component {
public:
    rm::Ref<rm::GameObject> Panel;
    float time = 2.0f;
    float angle = 360.0f;
    rm::EaseType easeType = rm::EaseType::OutElastic;

    void onEnable() override;
};
