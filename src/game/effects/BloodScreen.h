#pragma once
// The blood over the player's eyes: a full-screen image pass on the camera
// it sits on. Damage raises `blendamount`; it fades by `fadespeed` a second
// on its own, and the overlay is drawn at the strength clamped to
// minfade..maxfade (the material's "_fade").

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"

namespace rm {
class Camera;
}

class BloodScreen : public rm::Component {
public:
    float fadespeed = 0.5f;
    float blendamount = 0.0f;
    float minfade = 0.0f;
    float maxfade = 1.0f;
    rm::MaterialPtr material;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onRenderImage(rm::ImagePass& pass) override;
    void describe(rm::Describer& d) const override;

    // What the overlay shows: blendamount within minfade..maxfade.
    float shownFade() const;

private:
    rm::Camera* m_camera = nullptr;
};
