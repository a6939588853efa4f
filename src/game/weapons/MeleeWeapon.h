#pragma once
// A weapon for close work, in a slot of the kit selector like a gun: no
// ammunition, no aim, no reload. Each press of fire (when no swing is
// playing and the hands are free) swings with a clip and a sound picked at
// random from its lists, and the blow lands 0.3 s into the swing as one
// short ray of the ray firer (with `hitSound` when it meets something); a
// weapon put away before then strikes nothing. It swings while the player runs (running only changes the
// pose), hands off to the dynamite and the melee strike as the guns do,
// shows 0 in the clip and lowers its reserve entry by one when first
// readied. The hatchet and the shovel are this, under their own names.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class AudioSource;
class Camera;
class KitRayFirer;
class KitWeaponSelector;
class LegacyAnimation;
} // namespace rm

class playercontroller;

class MeleeWeapon : public rm::Component {
public:
    rm::Vec3 normalposition{0.0f};
    float speed = 2.0f;
    rm::Ref<rm::GameObject> player;
    rm::Ref<rm::AudioSource> myAudioSource;
    rm::Ref<rm::AudioSource> fireAudioSource;
    std::vector<rm::AudioClipPtr> fireSounds;
    rm::AudioClipPtr readySound, hitSound;
    std::vector<std::string> fireAnims{"swing"};
    float normalFOV = 65.0f;
    float weaponnormalFOV = 32.0f;
    float inaccuracy = 0.02f;
    float force = 500.0f;
    float damage = 50.0f;
    float range = 2.0f;
    std::string readyAnim = "ready", hideAnim = "hide";
    rm::Vec3 retractPos{0.0f, -0.4f, 0.0f};
    bool retract = false;
    bool canfire = true;
    rm::Ref<rm::GameObject> rayfirer;
    rm::Ref<rm::GameObject> grenadethrower;
    float runXrotation = 20.0f;
    float runYrotation = -25.0f;
    rm::Vec3 runposition{0.0f};
    rm::Ref<rm::GameObject> meleeweapon;
    rm::Vec3 wantedrotation{0.0f};
    rm::Ref<rm::Camera> weaponcamera;
    rm::Ref<rm::Camera> maincamera;  // the main camera when unset
    rm::KitRayFirer* weaponfirer = nullptr;
    rm::KitWeaponSelector* inventory = nullptr;
    playercontroller* playercontrol = nullptr;
    rm::LegacyAnimation* myanimation = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void describe(rm::Describer& d) const override;

    void onstart();
    void doNormal();
    void doRetract();
    void fire();

    int swings() const { return m_swings; }
    int strikes() const { return m_strikes; }
    int hits() const { return m_hits; }

protected:
    MeleeWeapon() = default;

private:
    int m_swings = 0;
    int m_strikes = 0;
    int m_hits = 0;

    bool input(const char* name) const;
    bool animationPlaying() const;
    void moveModelTowards(const rm::Vec3& target, float maxDelta);
    // normalposition, lowered on an upright screen (Camera::uprightDrop).
    rm::Vec3 hipPosition() const;
    rm::Sequence firedelayed(float waitTime);
    rm::Sequence handOff(rm::Ref<rm::GameObject> target, const char* message);
};
