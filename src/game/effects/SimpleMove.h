#pragma once
// Slides a UI element to a target (its anchored position, in canvas units)
// each time it is enabled: at once after `time` seconds, through a delayed
// call, or again and again. Disabling puts it back where it started.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/tween/Ease.h"

namespace rm {
class RectTransform;
}

class SimpleMove : public rm::Component {
public:
    rm::Ref<rm::RectTransform> Panel;
    rm::Vec3 finalPosition{0.0f};
    float time = 1.0f;  // the move's length, and its wait before it starts
    rm::EaseType easeType = rm::EaseType::Linear;
    bool delay = false;
    bool loop = false;
    float delayTime = 0.0f;
    rm::Vec3 startPosition{0.0f};  // on screen (pixels), restored when disabled

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void MoveObj();
    rm::Sequence loopObj();

    void describe(rm::Describer& d) const override;

private:
    rm::Vec3 worldPosition() const;
    void setWorldPosition(rm::Vec3 p);
};
