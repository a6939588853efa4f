#pragma once
// Rocks a panel about its forward axis, back and forth for ever, starting
// one or two seconds after it is enabled; it rests at `pos` (Euler angles,
// degrees) before and after.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/tween/Ease.h"

class UIrotation : public rm::Component {
public:
    rm::Ref<rm::GameObject> Panel;
    bool delay = false;  // true: start after 1 s, false: after 2 s
    float time = 2.0f;
    float angle = 360.0f;
    rm::Vec3 pos{0.0f};
    rm::EaseType easeType = rm::EaseType::OutElastic;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void rotateUI();
};
