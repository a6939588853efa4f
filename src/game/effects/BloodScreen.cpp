/*
 * Keeps a blood strength that drains with game time and draws it as a camera image effect.
 * Enabling registers with the camera on the same object and keeps its pointer, which disabling
 * uses to unregister.
 */
#include "game/effects/BloodScreen.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSystem.h"

#include <algorithm>

void BloodScreen::awake() {
    if (!material) {
        material = rm::Material::make(rm::Rgba(0.55f, 0.02f, 0.02f, 1.0f));
        material->shader = rm::MaterialShader::BloodOverlay;
        material->name = "BloodScreen";
    }
}

void BloodScreen::onEnable() {
    m_camera = gameObject().getComponent<rm::Camera>();
    if (m_camera) m_camera->addImageEffect(this);
}

void BloodScreen::onDisable() {
    if (m_camera) m_camera->removeImageEffect(this);
    m_camera = nullptr;
}

void BloodScreen::update() {
    // The last step can land a little below zero, which the clamp in shownFade hides.
    if (blendamount > 0.0f) blendamount -= fadespeed * engine().time().deltaTime();
}

// std::clamp needs its bounds in order, hence the inner max: minfade 0.4 with maxfade 0.2 shows
// 0.4.
float BloodScreen::shownFade() const { return std::clamp(blendamount, minfade, std::max(minfade, maxfade)); }

void BloodScreen::onRenderImage(rm::ImagePass& pass) {
    if (!material) return;
    const float fade = shownFade();
    material->setFloat("_fade", fade);
    // No blood, no pass: the picture goes on unchanged and costs nothing.
    if (fade <= 0.0f) return;
    rm::RenderSystem::blit(pass, material.get());
}

void BloodScreen::describe(rm::Describer& d) const {
    d.field("blendamount", blendamount);
    d.field("fade", shownFade());
}
