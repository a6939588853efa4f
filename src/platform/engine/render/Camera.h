#pragma once
// A view of the world from its object's pose (+Z forward). Cameras draw in
// depth order; a weapon camera is a second camera with a higher depth,
// clear flags DepthOnly, its own field of view and only the weapon layer
// in its mask, drawn over the world. Per-layer cull distances (0 = the far
// plane) let small props vanish sooner than walls. World cameras end at
// the quality preset's draw distance, where the fog closes.
//
// Components add themselves to the camera's image chain with
// addImageEffect; their onRenderImage runs each frame, in the order added.
//
// A camera with drawOverUi is drawn after the UI, straight onto the window
// inside its rect: a 3D model shown in a menu box, in front of the panel
// it sits on. Give it clear flags DepthOnly (the UI shows through where
// nothing is drawn), its own layer in its mask and worldView false. Such
// cameras keep their depth order among themselves, take no image effects
// and draw over every UI element, dialogs included: whoever owns one turns
// it off while something should cover it.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/RenderTypes.h"

#include <vector>

namespace rm {

class RenderSystem;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    int depth = 0;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Rgba backgroundColor{0.2f, 0.2f, 0.25f, 1.0f};
    uint32_t cullingMask = 0xffffffffu;
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport
    bool worldView = true;               // false for overlays such as the weapon camera
    bool drawOverUi = false;             // drawn after the UI, over it (see above)
    // On a screen taller than wide, keep a square screen's width of view
    // (uprightFieldOfView) instead of the height: a weapon camera's gun
    // then keeps its size on an upright phone.
    bool keepWidthUpright = false;

    ~Camera() override;

    const LayerDistances& layerCullDistances() const { return m_layerCull; }
    void setLayerCullDistances(const LayerDistances& distances) { m_layerCull = distances; }

    void addImageEffect(Component* effect);
    void removeImageEffect(Component* effect);
    // Live effects, in order.
    std::vector<Component*> imageEffects() const;

    // The camera tagged "MainCamera", else the enabled one of lowest depth
    // that is not drawn over the UI.
    static Camera* main(Engine& engine);

    // World to clip space for a screen of this aspect.
    Mat4 viewProjection(float aspect) const;
    // With keepWidthUpright, on a UI screen taller than wide: how far below
    // its place a thing `depth` ahead goes to sit where a square screen
    // shows it, on the bottom edge rather than up the middle (a gun at the
    // hip, whose arms would otherwise fill the extra height). 0 otherwise.
    float uprightDrop(float depth) const;
    uint32_t handle() const { return m_handle; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(Describer& d) const override;

    void sync();
    void detachSystem();

private:
    LayerDistances m_layerCull{};
    std::vector<Ref<Component>> m_effects;
    RenderSystem* m_system = nullptr;
    uint32_t m_handle = 0;
};

} // namespace rm
