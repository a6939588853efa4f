#pragma once
// A scale pulse each time a UI element is enabled, optionally followed by
// an endless ping-pong or by a double pulse every 7.5 s. Disabling puts the
// start scale back.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/tween/Ease.h"

namespace rm {
class RectTransform;
}

class SimpleScale : public rm::Component {
public:
    rm::Ref<rm::RectTransform> Panel;
    rm::Vec3 loopSize{1.0f};
    rm::Vec3 finalSize{1.0f};
    float time = 0.5f;
    float Ltime = 1.0f;
    rm::EaseType easeType = rm::EaseType::Linear;
    bool isLoop = false;
    bool isDelayInLoop = false;
    rm::Vec3 startScale{1.0f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void setLoop();
    rm::Sequence DelayedLooop();

private:
    void scaleTo(rm::Vec3 size);
};
