#pragma once
// The weapon-kit player body: walks, runs, crouches, jumps and climbs a
// capsule from the named axes and buttons, keeps the player's health
// (damage, fall damage, regeneration, hurt sounds, death into the corpse
// template) and drives the health readout, the heart icon, the blood screen
// and the weapon and head animators.
//
// The weapons read `running` and clear `canclimb` for the length of a
// reload; ladder volumes write `climbladder`, `ladderposition` and
// `climbdirection`. Damage arrives as Damage() or the message "Damage".

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/ui/Color.h"
#include "platform/weaponkit/KitPrefab.h"

#include <vector>

namespace rm {
class Animator;
class AudioSource;
class CharacterController;
class KitWeaponSelector;
class LegacyAnimation;
class Text;
} // namespace rm

class BloodScreen;
class playerrotate;

class playercontroller : public rm::Component {
public:
    bool respondstoInput = true;
    rm::Ref<rm::GameObject> mycamera;
    rm::Ref<rm::GameObject> reference;
    float jumpHeight = 2.0f;
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    float maxhitpoints = 100.0f;
    float hitpoints = 100.0f;
    float regen = 1.0f;
    rm::Ref<rm::Text> healthtext;
    rm::Ref<rm::GameObject> hearticon;
    rm::Color normalUiColor{1.0f, 1.0f, 1.0f, 1.0f};
    rm::Color damageUiColor{0.8f, 0.05f, 0.05f, 1.0f};
    rm::Color UiColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<rm::AudioClipPtr> hurtsounds;
    rm::Ref<rm::GameObject> recoilCamera;
    float inputsmoothspeed = 1.0f;
    float gravity = 20.0f;
    float speed = 4.0f;
    float normalspeed = 4.0f;
    float runspeed = 8.0f;
    float crouchspeed = 1.0f;
    float crouchHeight = 1.0f;
    bool crouching = false;
    float normalHeight = 2.0f;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranewpositionY = 0.0f;
    rm::Vec3 cameranewposition{0.0f};
    float cameranextposition = 1.75f;
    float dampTime = 2.0f;
    rm::Vec3 forward{0.0f, 0.0f, 1.0f};
    rm::Vec3 right{1.0f, 0.0f, 0.0f};
    rm::Vec3 moveDirection{0.0f};
    rm::Vec3 localvelocity{0.0f};
    bool climbladder = false;
    rm::Vec3 ladderposition{0.0f};
    rm::Vec3 climbdirection{0.0f, -1.0f, 0.0f};
    float climbspeed = 2.0f;
    bool canclimb = true;
    rm::Vec3 addVector{0.0f};
    bool running = false;
    bool canrun = true;
    rm::Ref<rm::AudioSource> myAudioSource;
    rm::Vec3 targetDirection{0.0f};
    bool canrun2 = true;
    rm::Vec3 targetVelocity{0.0f};
    float falldamage = 0.0f;
    float airTime = 0.0f;
    float falltreshold = 2.0f;
    bool prevGrounded = false;
    rm::KitPrefab Deadplayer;
    rm::Ref<rm::GameObject> weaponroot;
    rm::Ref<rm::GameObject> head;
    rm::Ref<rm::Animator> weaponanimator, headanimator;
    uint32_t mask = rm::kAllLayers;
    rm::CharacterController* controller = nullptr;
    playerrotate* rotatescript = nullptr;
    rm::KitWeaponSelector* inventory = nullptr;
    rm::Ref<BloodScreen> damageEffect;
    rm::Ref<rm::LegacyAnimation> heartanim;
    float wantedspeed = 0.0f;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void describe(rm::Describer& d) const override;

    void Damage(float damage);
    void crouchcheck();
    bool dead() const { return m_dead; }
    // What the health text shows for a health value: nearest integer, ties to even.
    static int shownHealth(float hitpoints);

private:
    bool m_dead = false;
    int m_hurtPlayed = 0;
    void setSpeedParams(rm::Animator* a, float value);
};
