#pragma once
// Brings the showcase to life on game time: lanterns flicker (each on its
// own noise row), the gun in hand fires every couple of seconds with a
// muzzle flash and its light, smoke and a spent-case glint, a chimney
// smokes, dust drifts down the street, and a blood overlay pulses once a
// while through the camera's image chain ("_fade"), over a soft vignette.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/Material.h"

#include <vector>

namespace rm {
class GameObject;
class Light;
class ParticleSystem;
} // namespace rm

class ShowcaseDirector : public rm::Component {
public:
    std::vector<rm::Ref<rm::Light>> lanterns;
    rm::Ref<rm::GameObject> flash;
    rm::Ref<rm::Light> flashLight;
    rm::Ref<rm::ParticleSystem> smoke, caseGlint, dust, chimney, bloodHit, explosion;
    rm::Ref<rm::Light> explosionLight;
    float explosionInterval = 5.0f;
    float fireInterval = 2.2f;
    float bloodAt = 3.0f;  // seconds after start of the blood pulse

    void start() override;
    void update() override;
    void onRenderImage(rm::ImagePass& pass) override;
    void describe(rm::Describer& d) const override;

    float bloodFade() const { return m_fade; }

private:
    rm::MaterialPtr m_blood, m_vignette;
    float m_nextShot = 0.8f;
    float m_flashLeft = 0.0f;
    float m_fade = 0.0f;
    float m_nextBlast = 1.5f;
    float m_blastLeft = 0.0f;
    int m_shots = 0;
};
