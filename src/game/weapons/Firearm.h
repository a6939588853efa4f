#pragma once
// What every firearm of the kit player does, each frame, in this order:
// reload on the button, ease both cameras' fields of view, hand the spread
// to the ray firer, show the clip in the selector, hand the hands over to
// the dynamite or the melee strike, take the retracted, running, aimed or
// hip pose, turn towards the pose's angles, check for a dry clip, and fire.
//
// Rate of fire and reload timing come from the model's clips: a shot waits
// for the shot clip to end, a reload runs for its clip's length and fills
// the clip from the reserve alone (what was left in it is lost). The guns
// differ in a few named choices (spread, hand-offs, recoil, crosshair, case
// style, flash) and in the steps they override; everything else is here.
//
// Ammunition sits in three places kept in step by the gun: `currentammo`
// and `ammo` here, the selector's entry for this slot (the reserve it shows
// and keeps across changes), and the selector's displayed clip.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/weaponkit/KitPrefab.h"

#include <string>
#include <vector>

namespace rm {
class AudioSource;
class Camera;
class KitCameraRotator;
class KitRayFirer;
class KitWeaponSelector;
class LegacyAnimation;
} // namespace rm

class playercontroller;

class Firearm : public rm::Component {
public:
    enum class CaseStyle { PushedPerShot, TumblingPerShot, AtReload, None };
    enum class FlashStyle { SmokePuff, ParticleBurst };
    // The choices a gun makes; each class sets its own in its constructor.
    struct Variants {
        bool liveSpread = true;
        bool guardedHandoffs = true;
        bool aimScaledRecoil = false;
        bool crosshairHiddenWhileAimed = true;
        CaseStyle cases = CaseStyle::PushedPerShot;
        FlashStyle flash = FlashStyle::SmokePuff;
        bool reloadButton = true;   // the rocket tube reloads only when empty
        bool aimSetsSpread = true;  // the belt gun keeps its spread when aimed
    };

    rm::Vec3 normalposition{0.0f};
    rm::Vec3 aimposition{0.0f};
    // Aimed with the eye on the gun's own sights (the line through the view's middle):
    // an upright screen leaves that pose where it is, and holds any other low too.
    bool aimsDownSights = false;
    // The stock and the right hand on it: near the end of a raise to the sights they go
    // under the cheek, where, so close to the eye, they would fill the lower view.
    std::vector<rm::Ref<rm::GameObject>> underTheCheek;
    rm::Vec3 retractPos{0.0f, -0.4f, 0.0f};
    float aimFOV = 45.0f;
    float normalFOV = 65.0f;
    float weaponnormalFOV = 32.0f;
    float weaponaimFOV = 20.0f;
    float speed = 1.0f;
    rm::Ref<rm::AudioSource> myAudioSource;
    rm::Ref<rm::AudioSource> fireAudioSource;
    rm::AudioClipPtr emptySound, fireSound, readySound, reloadSound;
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500.0f;
    float damage = 50.0f;
    float range = 100.0f;
    float recoil = 5.0f;
    std::string fireAnim = "fire";
    float fireAnimSpeed = 1.1f;
    std::string reloadAnim = "reload", readyAnim = "ready", hideAnim = "hide";
    rm::KitPrefab shell;
    rm::Ref<rm::GameObject> shellPos;
    float shellejectdelay = 0.1f;
    int ammo = 200;
    int currentammo = 20;
    int clipSize = 20;
    rm::Ref<rm::GameObject> muzzle;
    rm::Ref<rm::GameObject> muzzlesmoke;
    rm::Ref<rm::GameObject> particlesmuzzle;
    rm::Ref<rm::Camera> weaponcamera;
    rm::Ref<rm::Camera> maincamera;  // the main camera when unset
    rm::Ref<rm::GameObject> recoilCamera;
    float runXrotation = 20.0f;
    float runYrotation = -25.0f;
    rm::Vec3 runposition{0.0f};
    float nextField = 65.0f;
    float weaponnextfield = 32.0f;
    rm::Vec3 wantedrotation{0.0f};
    bool canaim = true, canfire = true, canreload = true;
    bool retract = false;
    bool isreloading = false;
    rm::Ref<rm::GameObject> grenadethrower;
    rm::Ref<rm::GameObject> rayfirer;
    rm::Ref<rm::GameObject> player;
    rm::Ref<rm::GameObject> meleeweapon;
    rm::KitRayFirer* weaponfirer = nullptr;
    playercontroller* playercontrol = nullptr;
    rm::KitWeaponSelector* inventory = nullptr;
    rm::KitCameraRotator* cameracontroller = nullptr;
    rm::LegacyAnimation* myanimation = nullptr;
    // The share of the reload clip before the cartridges go in, and after.
    float reloadFirstFraction = 0.5f;
    float reloadSecondFraction = 0.5f;

    const Variants& variants() const { return m_variants; }

    void awake() override;
    void start() override;
    void update() override;
    void describe(rm::Describer& d) const override;

    void onstart();
    void doNormal() { onstart(); }
    void doRetract();
    void pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }
    virtual void reload();
    virtual void fire();

    bool aiming() const { return m_aiming; }
    int emptyClicks() const { return m_emptyClicks; }
    int casesThrown() const { return m_cases; }
    int shotsFired() const { return m_shots; }

protected:
    explicit Firearm(Variants v) : m_variants(v) {}

    // The pieces the guns build their own steps from.
    bool input(const char* name) const;
    // Hand-cycled guns also count their cycling as busy.
    virtual bool animationPlaying() const;
    float clipLength(const std::string& clip) const;
    void playClip(const std::string& clip, float speed = 1.0f);
    void playOn(rm::AudioSource* source, const rm::AudioClipPtr& clip, float pitch = 1.0f);
    void kick(float minZ, float maxZ);
    void shotSound(rm::AudioSource* source, float pitchSpread = 0.1f);
    void lockForReload();
    void unlockAfterReload();
    // One cartridge from the reserve into the clip (the one-at-a-time reloads).
    void loadOne();
    void ejectshell(float waitTime);
    // One flash: a random roll, shown for 0.05 s, with the smoke of its style.
    rm::Sequence flash(rm::Ref<rm::GameObject> muzzleObject, rm::Ref<rm::GameObject> smoke, FlashStyle style);
    // Moves the model towards `target` by at most `maxDelta`.
    void moveModelTowards(const rm::Vec3& target, float maxDelta);
    // normalposition, lowered on an upright screen (Camera::uprightDrop);
    // aimposition too, but for a gun aimed down its sights.
    rm::Vec3 hipPosition() const;
    rm::Vec3 aimPosition() const;

    // Steps a gun may replace.
    virtual void flashthemuzzle();
    virtual void retractedPose(float step);
    virtual void dryCheck();
    // The dry check with the fire input as the gun reads it.
    void dryCheckWith(bool fireHeld);
    // First thing of every readying; by default the gun's sounds stop.
    virtual void onReadying();
    virtual void onReadied() {}
    // Where the next spent case appears.
    virtual rm::GameObject* casePosition() { return shellPos.get(); }
    rm::Sequence setreload(float waitTime);

    int m_cases = 0;
    int m_shots = 0;

private:
    Variants m_variants;
    bool m_aiming = false;
    int m_emptyClicks = 0;

    rm::Sequence ejectSequence(float waitTime);
    rm::Sequence setThrowGrenade();
    rm::Sequence setMelee();
    rm::Sequence handOff(rm::Ref<rm::GameObject> target, const char* message);
};
