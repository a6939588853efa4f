#pragma once
// The player's eyes: keeps the world camera's field of view on the aim's
// (the desktop setting is the unzoomed one), hides the gun while a scope
// picture fills the screen or the player lies dead, and shows a muzzle flash and its light for a
// moment after each shot of the weapon in hand. A gun with open sights
// (its model's "Sight") comes up to the eye as the aim narrows the view,
// the notch and post on the line of sight, its stock gone under the cheek
// at the last of the raise. On an upright screen the gun at
// the hip sits low (Camera::uprightDrop). Sits on the "View" object
// that carries the world camera.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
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
    // By weapon slot: the gun's model (may be empty), held at the hip as built.
    std::vector<rm::Ref<rm::GameObject>> models;
    // Aimed, from the eye to the rear sight.
    float eyeRelief = 0.6f;
    rm::Ref<rm::Light> flashLight;
    // A puff of smoke at the muzzle after each shot.
    rm::Ref<rm::ParticleSystem> smoke;
    float flashTime = 0.05f;

    void start() override;
    void lateUpdate() override;
    void describe(rm::Describer& d) const override;

private:
    struct Hold {
        rm::Vec3 hip{0.0f};
        rm::Quat hipTurn{1.0f, 0.0f, 0.0f, 0.0f};
        rm::Vec3 sight{0.0f};
        bool sights = false;
        rm::Ref<rm::GameObject> stock;
        float raised = -1.0f, dropped = 0.0f;
    };
    std::vector<Hold> m_holds;
    void raiseToTheEye();

    std::vector<int> m_shots;
    int m_flashSlot = -1;
    float m_flashLeft = 0.0f;
    int m_flashesShown = 0;
};
