#pragma once
// Fades a UI element in each time it is enabled: the alpha of its canvas
// group when it has one (the whole branch fades), else of its image, else
// of its label.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/tween/Ease.h"

namespace rm {
class RectTransform;
}

class SimpleFade : public rm::Component {
public:
    rm::Ref<rm::RectTransform> Panel;
    float alphaSizeFrom = 0.0f;
    float alphaSizeTo = 1.0f;
    float time = 2.0f;
    rm::EaseType easeType = rm::EaseType::Linear;

    void onEnable() override;
};
