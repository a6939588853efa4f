/*
 * Animates a figure by writing local angles to its bones. Each update turns movement, the AI's
 * state and its shot count into smoothed values, then poses the limbs from those. start() has to
 * find the rig and the parent's components first; without an EnemyAI on the parent the figure
 * still walks but does not aim or kick.
 */
#include "game/scenes/FigureMotion.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Light.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/EnemyAI.h"

#include <algorithm>
#include <cmath>

using namespace rm;
using B = FigureBone;

void FigureMotion::start() {
    m_rig = FigureRig::find(gameObject());
    if (GameObject* p = gameObject().parent()) {
        m_ai = Ref<EnemyAI>(p->getComponent<EnemyAI>());
        m_damage = Ref<CharacterDamage>(p->getComponent<CharacterDamage>());
    }
    m_last = transform().position();
    if (GameObject* f = flash.get()) f->setActive(false);
}

void FigureMotion::update() {
    const float dt = engine().time().deltaTime();
    // A frame with no time would divide by zero below; returning leaves the pose as it was.
    if (dt <= 0.0f) return;
    const bool dead = m_damage && m_damage->isDead();
    const Vec3 now = transform().position();
    Vec3 step = now - m_last;
    step.y = 0.0f;
    m_last = now;
    // Smoothed, so one teleport or a still frame does not twitch the legs.
    const float measured = dead || !m_started ? 0.0f : std::min(glm::length(step) / dt, 8.0f);
    // The first update counts as standing still, whatever distance it saw.
    m_started = true;
    // Closes dt * 8 of the gap, about 13% a frame at 60 frames a second. The cap at 1 stops a long
    // frame from overshooting.
    m_speed += (measured - m_speed) * std::min(1.0f, dt * 8.0f);
    // A fraction of one stride, wrapped below 1. At 2.8 metres a second and a stride of 1.4 it
    // runs through two cycles a second.
    m_phase = std::fmod(m_phase + m_speed / strideLength * dt, 1.0f);

    EnemyAI* ai = m_ai.get();
    const bool fighting = ai && !dead && ai->engaged();
    m_aim += ((fighting ? 1.0f : 0.0f) - m_aim) * std::min(1.0f, dt * 6.0f);
    // Compares totals, so several shots between two updates give a single kick.
    if (ai && ai->shotsFired() != m_shots) {
        m_shots = ai->shotsFired();
        m_kick = 1.0f;
        m_flashLeft = 0.06f;
    }
    m_kick = std::max(0.0f, m_kick - dt * 8.0f);
    m_flashLeft = std::max(0.0f, m_flashLeft - dt);
    if (GameObject* f = flash.get(); f && f->activeSelf() != (m_flashLeft > 0.0f)) f->setActive(m_flashLeft > 0.0f);
    if (Light* l = flashLight.get()) l->intensity = m_flashLeft > 0.0f ? 2.5f : 0.0f;

    const float swing = std::min(m_speed / 2.5f, 1.0f);
    const float s = std::sin(m_phase * 6.2832f);
    // Arm swing fades as the aim rises, leaving the gun arm steady at full aim.
    const float legs = 32.0f * swing, arms = 24.0f * swing * (1.0f - m_aim);
    auto pose = [&](B b, const Vec3& euler) {
        if (Transform* t = m_rig.transform(b)) t->setLocalEulerAngles(euler);
    };
    pose(B::UpperLegL, Vec3(legs * s, 0, 0));
    pose(B::UpperLegR, Vec3(-legs * s, 0, 0));
    // Each knee bends in its own half of the cycle, so one leg folds while the other stays
    // straight.
    pose(B::LowerLegL, Vec3(std::max(0.0f, -s) * legs * 1.2f, 0, 0));
    pose(B::LowerLegR, Vec3(std::max(0.0f, s) * legs * 1.2f, 0, 0));
    pose(B::UpperArmL, Vec3(-arms * s - 40.0f * m_aim, 0, -6.0f - 20.0f * m_aim));
    pose(B::LowerArmL, Vec3(-15.0f * swing - 40.0f * m_aim, 0, 0));
    // The gun arm points straight out at full aim; a shot kicks it up.
    pose(B::UpperArmR, Vec3(arms * s - 88.0f * m_aim - 14.0f * m_kick, 0, 6.0f));
    pose(B::LowerArmR, Vec3(-15.0f * swing * (1.0f - m_aim), 0, 0));
    pose(B::Torso, Vec3(4.0f * swing, 0, 0));
}

void FigureMotion::describe(Describer& d) const {
    d.field("speed", double(m_speed));
    d.field("aim", double(m_aim));
    d.field("shots", m_shots);
}
