#pragma once
// A light at its object's pose: the sun (directional, along +Z of the
// object, casting the shadow map) or a point light with a range (lanterns,
// muzzle flashes). Intensity may be changed every frame (flicker).

#include "platform/engine/core/Component.h"
#include "platform/engine/render/RenderTypes.h"

namespace rm {

class RenderSystem;

class Light : public Component {
public:
    LightType type = LightType::Point;
    Vec3 color{1.0f, 0.9f, 0.7f};
    float intensity = 1.0f;
    float range = 10.0f;
    bool shadows = false;

    Light() = default;
    explicit Light(LightType t) : type(t) {}
    ~Light() override;

    uint32_t handle() const { return m_handle; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(Describer& d) const override;

    void sync();
    void detachSystem();

private:
    RenderSystem* m_system = nullptr;
    uint32_t m_handle = 0;
};

} // namespace rm
