/*
 * Runs a demo scene from timers. update() compares game time with the next shot and blast times,
 * sets off their effects, counts their lights down and works out the blood fade, which
 * onRenderImage() reads to choose a full-screen material. start() makes both materials and hides
 * the flash. The linked objects are optional, and each is tested before use.
 */
#include "game/scenes/ShowcaseDirector.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/ImagePass.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSystem.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>

using namespace rm;

void ShowcaseDirector::start() {
    m_blood = Material::make(hexColor(0x6a0808));
    m_blood->shader = MaterialShader::BloodOverlay;
    m_blood->name = "blood overlay";
    m_vignette = Material::make(Rgba(1.0f));
    m_vignette->shader = MaterialShader::Vignette;
    m_vignette->setFloat("_strength", 0.35f);
    if (chimney) chimney->play();
    if (dust) dust->play();
    if (flash) flash->setActive(false);
}

void ShowcaseDirector::update() {
    const float t = float(engine().time().time());
    const float dt = engine().time().deltaTime();
    for (size_t i = 0; i < lanterns.size(); ++i)
        if (Light* l = lanterns[i].get()) {
            // The index picks a separate noise row, so lanterns do not flicker in step. Noise
            // around -1 to 1 maps to 0 to 1, and the clamp below holds the intensity between 0.9
            // and 2.3.
            float n = 0.5f + 0.5f * stb_perlin_noise3(float(i) * 1.7f + 0.3f, t * 3.0f, 0.5f, 0, 0, 0);
            l->intensity = 0.9f + 1.4f * std::clamp(n, 0.0f, 1.0f);
        }
    if (t >= m_nextShot) {
        // Counting from now rather than from the missed time means a long frame gives one shot,
        // not a burst to catch up.
        m_nextShot = t + fireInterval;
        ++m_shots;
        m_flashLeft = 0.06f;
        if (flash) {
            flash->setActive(true);
            // Each shot turns the flash 37 degrees further, 37 then 74, so successive flashes
            // differ.
            flash->transform().setLocalEulerAngles(Vec3(0, 0, float(m_shots) * 37.0f));
        }
        if (smoke) smoke->emit();
        if (caseGlint) caseGlint->emit();
        if (bloodHit) bloodHit->emit();  // the shot finds its outlaw
    }
    if (t >= m_nextBlast) {
        m_nextBlast = t + explosionInterval;
        m_blastLeft = 0.35f;
        if (explosion) explosion->emit();
    }
    if (m_blastLeft > 0.0f) m_blastLeft -= dt;
    // Fades in a straight line: with 0.175 s left of 0.35 the intensity is 3.
    if (explosionLight) explosionLight->intensity = m_blastLeft > 0.0f ? 6.0f * m_blastLeft / 0.35f : 0.0f;
    if (m_flashLeft > 0.0f) {
        m_flashLeft -= dt;
        if (m_flashLeft <= 0.0f && flash) flash->setActive(false);
    }
    if (flashLight) flashLight->intensity = m_flashLeft > 0.0f ? 3.0f : 0.0f;
    // One hit at bloodAt: the overlay jumps, then fades.
    float since = t - bloodAt;
    // Full at bloodAt, half a second-long step later at 0.5, and gone after two seconds.
    m_fade = since >= 0.0f ? std::max(0.0f, 1.0f - since * 0.5f) : 0.0f;
}

void ShowcaseDirector::onRenderImage(ImagePass& pass) {
    // Both materials are made together in start(), so this one test covers the blood material too.
    if (!m_vignette) return;
    if (m_fade > 0.0f) {
        m_blood->setFloat("_fade", m_fade);
        RenderSystem::blit(pass, m_blood.get());
    } else {
        RenderSystem::blit(pass, m_vignette.get());
    }
}

void ShowcaseDirector::describe(Describer& d) const {
    d.field("shots", m_shots);
    d.field("bloodFade", m_fade);
}
