/*
 * Dims the object's Light along a squared ramp, so that halfway through `time` a quarter of
 * `intensity` is left.
 */
#include "game/scenes/LightFade.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Light.h"

#include <algorithm>

void LightFade::update() {
    m_age += engine().time().deltaTime();
    const float k = std::clamp(1.0f - m_age / std::max(time, 1e-3f), 0.0f, 1.0f);
    if (auto* l = gameObject().getComponent<rm::Light>()) l->intensity = intensity * k * k;
}
