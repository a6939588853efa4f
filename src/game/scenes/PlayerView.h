#pragma once
// The player's eyes: keeps the world camera's field of view on the aim's
// (the desktop setting is the unzoomed one), hides the gun while a scope
// picture fills the screen or the player lies dead, and shows a muzzle flash and its light for a
// moment after each shot of the weapon in hand. Sits on the "View" object
// that carries the world camera.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {
class Camera;
class FpsAim;
class FpsPlayer;
class Light;
class ParticleSystem;
class WeaponSet;
} // namespace rm

class PlayerView : public rm::Component {
public:
    rm::Ref<rm::Camera> camera;
    rm::Ref<rm::GameObject> weaponCamera;
    rm::Ref<rm::WeaponSet> weapons;
    rm::Ref<rm::FpsAim> aim;
    rm::Ref<rm::FpsPlayer> player;  // the gun goes down with its holder
    rm::Ref<rm::GameObject> scopeOverlay;
    // By weapon slot: the flash object at that gun's muzzle (may be empty).
    std::vector<rm::Ref<rm::GameObject>> flashes;
    rm::Ref<rm::Light> flashLight;
    // A puff of smoke at the muzzle after each shot.
    rm::Ref<rm::ParticleSystem> smoke;
    float flashTime = 0.05f;

    void start() override;
    void lateUpdate() override;
    void describe(rm::Describer& d) const override;

private:
    std::vector<int> m_shots;
    int m_flashSlot = -1;
    float m_flashLeft = 0.0f;
    int m_flashesShown = 0;
};
