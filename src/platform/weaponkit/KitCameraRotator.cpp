/*
 * Adds the vertical look and the recoil kick into one pitch and writes it to the transform. The
 * two are kept apart, so recovery sinks only the kick and leaves the aim where the mouse put it.
 * recoil() restarts the wait that update() counts before sinking.
 */
#include "platform/weaponkit/KitCameraRotator.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"

#include <algorithm>

namespace rm {

void KitCameraRotator::awake() {
    onMessage("dorecoil", [this](const MessageArg& a) { recoil(a.asFloat()); });
}

void KitCameraRotator::recoil(float amount) {
    // An amount of 5 in a 0.02 s frame adds 2 degrees; repeated kicks stop at maxOffset.
    pitchOffset = std::clamp(pitchOffset + amount * engine().time().deltaTime() * 20.0f, -maxOffset, maxOffset);
    m_sinceKick = 0.0f;
}

void KitCameraRotator::update() {
    if (engine().time().timeScale() <= 0.0f) return;  // the look holds while the game is paused
    const float dt = engine().time().deltaTime();
    // stop freezes only the mouse look; recoil still recovers below.
    if (auto* in = engine().service<InputSystem>(); in && !stop) {
        const float sens = in->getButton("Aim") ? aimSensitivityY : sensitivityY;
        rotationY = std::clamp(rotationY + in->getAxis("Mouse Y") * sens, minimumY, maximumY);
    }
    m_sinceKick += dt;
    if (m_sinceKick >= recoveryDelay) pitchOffset = moveTowards(pitchOffset, 0.0f, recoverySpeed * dt);
    // Positive pitch looks up, which is a negative turn about +X.
    transform().setLocalEulerAngles(Vec3(-pitch(), 0.0f, 0.0f));
}

void KitCameraRotator::describe(Describer& d) const {
    d.field("pitch", rotationY);
    d.field("recoil", pitchOffset);
}

} // namespace rm
