/*
 * Accumulates yaw and pitch from the pointer or the input record and writes them to the player and
 * its view. The stored angles are the master copy: start() seeds them from the transforms, and
 * apply() then overwrites the transforms from them. Code that turns the player itself must go
 * through setAngles(), or the next look movement undoes its turn.
 */
#include "platform/shooter/FpsLook.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"

#include <algorithm>

namespace rm {

void FpsLook::start() {
    refreshSensitivity();
    m_yaw = transform().eulerAngles().y;
    if (auto* p = gameObject().getComponent<FpsPlayer>(); p && p->viewObject())
        m_pitch = p->viewObject()->transform().localEulerAngles().x;
}

void FpsLook::refreshSensitivity() {
    float stored = 0.5f;
    // Without a preference store the default 0.5 gives a sensitivity of 1.75.
    if (PrefStore* s = PrefStore::active()) stored = s->getFloat("Sensitivity", 0.5f);
    sensitivity = sensitivityFor(stored);
}

void FpsLook::setAngles(float yaw, float pitch) {
    m_yaw = yaw;
    m_pitch = std::clamp(pitch, -kPitchLimit, kPitchLimit);
    apply();
}

void FpsLook::update() {
    if (!lookAllowed) return;
    Vec2 look(0.0f);
    if (pointerMode) {
        look = m_pointer;
        // Used up once read, so one drag turns the player in one update only.
        m_pointer = Vec2(0.0f);
    } else if (auto* in = gameObject().getComponent<FpsInput>()) {
        look = in->look();
    }
    if (look.x == 0.0f && look.y == 0.0f) return;
    m_yaw += look.x * sensitivity;
    // Look y up is positive; a positive pitch looks down.
    m_pitch = std::clamp(m_pitch - (invertY ? -look.y : look.y) * sensitivity, -kPitchLimit, kPitchLimit);
    apply();
}

void FpsLook::apply() {
    // The body takes yaw alone, so it stays upright; pitch goes to the view, whose roll is kept as
    // found.
    transform().setRotation(quatFromEuler({0.0f, m_yaw, 0.0f}));
    if (auto* p = gameObject().getComponent<FpsPlayer>(); p && p->viewObject()) {
        Transform& v = p->viewObject()->transform();
        Vec3 e = v.localEulerAngles();
        v.setLocalEulerAngles({m_pitch, 0.0f, e.z});
    }
}

void FpsLook::describe(Describer& d) const {
    d.field("sensitivity", sensitivity);
    d.field("lookAllowed", lookAllowed);
    d.field("yaw", m_yaw);
    d.field("pitch", m_pitch);
}

} // namespace rm
