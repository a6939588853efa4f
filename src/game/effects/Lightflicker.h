#pragma once
// A lantern's flame: the light's intensity follows a row of smooth noise
// over game time between minFlickerIntensity and maxFlickerIntensity. Each
// light draws its own row, so two lanterns never flicker together.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Light;
}

class Lightflicker : public rm::Component {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    rm::Ref<rm::Light> mylight;
    float randomintensity = 0.0f;

    void start() override;
    void update() override;

    // Two-dimensional gradient noise in 0..1 (0.5 on whole coordinates).
    static float perlinNoise(float x, float y);
};
