/*
 * Builds a whole player in a scene and drives it by scripted input and stepped time. build()
 * creates the objects in an order that lets later ones refer to earlier ones, keeps plain pointers
 * to them in the fixture, and runs one step before it returns. Tests then change inputs with
 * hold() and axis() and move time through t; an input has no effect until a step runs. Callbacks
 * count the sticks and cases made. Tests can add to the rig through the makers and the extra step
 * of build().
 */
#pragma once
// A headless kit player on flat ground: the body, its camera with the
// recoil rotator and blood screen, a ray firer, a gun with short clips
// (fire 0.5 s, reload 1 s, ready 0.3 s), the dynamite hand and a melee
// strike that counts its swings. Inputs are pressed by name.

#include "game/effects/BloodScreen.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/weapons/DBshotgun.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/explosionForce.h"
#include "game/weapons/sharpsShooter.h"
#include "game/weapons/thrower.h"
#include "harness/TestEngine.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/weaponkit/KitCameraRotator.h"
#include "platform/weaponkit/KitRayFirer.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Counts the "melee" messages that reach its object, which tells a repeated strike from one long
// one.
class MeleeCounter : public rm::Component {
public:
    int swings = 0;
    void awake() override { onMessage("melee", [this] { ++swings; }); }
};

// Holds 44100 zero samples for each second, so 0.25 s becomes 11025. The length is what matters:
// tests wait for the sound to end.
inline rm::AudioClipPtr silentClip(const char* name, float seconds) {
    return rm::AudioClip::make(name, std::vector<float>(size_t(seconds * 44100.0f), 0.0f));
}

// A key at 0 and one at the end give the clip its length. They carry nothing but a time, as the
// tests need the duration and not a movement.
inline rm::AnimationClip clipOf(const char* name, float length) {
    rm::AnimationClip c(name, length);
    c.key("", rm::TransformKey{0.0f});
    c.key("", rm::TransformKey{length});
    return c;
}

class KitTest : public ::testing::Test {
public:
    // Declared first, so it is built before the physics, audio and input that use its engine and
    // destroyed after them.
    rm::TestEngine t;
    std::unique_ptr<rm::PhysicsWorld> physics = std::make_unique<rm::PhysicsWorld>(t.engine());
    std::unique_ptr<rm::AudioSystem> audio =
        std::make_unique<rm::AudioSystem>(t.engine(), std::make_unique<rm::NullAudioDevice>());
    rm::InputSystem input;

    // These pointers own nothing. They are null until build() fills them and refer to the latest
    // scene, so a copy kept from before a rebuild must not be used.
    rm::GameObject* playerObject = nullptr;
    playercontroller* body = nullptr;
    playerrotate* rotate = nullptr;
    rm::KitWeaponSelector* selector = nullptr;
    rm::KitCameraRotator* rotator = nullptr;
    rm::KitRayFirer* firer = nullptr;
    BloodScreen* blood = nullptr;
    rm::GameObject* camera = nullptr;
    rm::GameObject* throwerObject = nullptr;
    thrower* hand = nullptr;
    rm::GameObject* meleeObject = nullptr;
    // guns[i] sits in selector slot i. A weapon that a test adds to the selector by itself, such
    // as a blade, is not listed here.
    std::vector<Firearm*> guns;
    int projectilesMade = 0;
    // Read when build() makes the throw clip; a later change has no effect on that rig.
    float throwClipLength = 1.3f;
    // Counts through the shell callback set in build(). A test that installs its own callback
    // leaves this at its old value.
    int casesMade = 0;

    KitTest() { input.attach(t.engine()); }
    // The body of a destructor runs before the members are destroyed, so the engine is still there
    // to detach from.
    ~KitTest() override {
        input.detach(t.engine());
    }

    // A gun on the rig; `make` adds the component (before the scene is live).
    using GunMaker = std::function<Firearm*(rm::GameObject&)>;

    // Without makers the rig gets a single sharpsShooter. The extra step runs last in the loader,
    // when every pointer of the fixture is set, so it can add objects or replace what was wired.
    void build(std::vector<GunMaker> makers = {}, std::function<void(rm::SceneBuild&)> extra = {}) {
        if (makers.empty()) makers.push_back([](rm::GameObject& o) { return o.addComponent<sharpsShooter>(); });
        // A second build replaces the first scene: nothing of the old one is kept.
        guns.clear();
        projectilesMade = casesMade = 0;
        // The loader takes its own copies of makers and extra and so does not lean on the
        // parameters of this call.
        t.loadScene("kit", [this, makers, extra](rm::SceneBuild& b) {
            rm::Scene& s = b.scene();
            rm::GameObject* ground = s.createObject("Ground");
            // Half of the 1 m thickness lies below the centre at -0.5, which puts the top of the
            // ground at height 0.
            ground->transform().setPosition({0.0f, -0.5f, 0.0f});
            ground->addComponent<rm::BoxCollider>()->setSize({200.0f, 1.0f, 200.0f});

            playerObject = s.createObject("playerController");
            auto* cc = playerObject->addComponent<rm::CharacterController>();
            // A height of 2 around a centre at 1 puts the feet at 0, on the ground.
            cc->setHeight(2.0f);
            cc->setCenter({0.0f, 1.0f, 0.0f});
            selector = playerObject->addComponent<rm::KitWeaponSelector>();
            rotate = playerObject->addComponent<playerrotate>();
            camera = s.createObject("MainCamera", playerObject);
            camera->setTag("MainCamera");
            // Eye height. Tests place their targets at 1.75 too, so that a level ray meets them.
            camera->transform().setLocalPosition({0.0f, 1.75f, 0.0f});
            camera->addComponent<rm::Camera>();
            rotator = camera->addComponent<rm::KitCameraRotator>();
            blood = camera->addComponent<BloodScreen>();
            blood->fadespeed = 0.0f;
            rm::GameObject* ray = s.createObject("RayFirer", camera);
            firer = ray->addComponent<rm::KitRayFirer>();
            // The ray starts at 1.75 m, inside the player's own 2 m capsule, so the player is
            // named as the root to ignore.
            firer->ignoreRoot = playerObject;

            throwerObject = s.createObject("Thrower", camera);
            auto* throwAnim = throwerObject->addComponent<rm::LegacyAnimation>();
            throwAnim->playAutomatically = false;
            throwAnim->addDefaultClip(clipOf("throwAnim", throwClipLength));
            hand = throwerObject->addComponent<thrower>();
            hand->ejectdelay = 1.0f;
            hand->projectile = [this](rm::Engine& e, const rm::Vec3& p, const rm::Quat& q) {
                ++projectilesMade;
                rm::GameObject* o = e.createObject("Stick");
                o->transform().setPosition(p);
                o->transform().setRotation(q);
                return o;
            };
            // Starts switched off, as does the melee object below: tests read the strike's active
            // state to tell whether it is still out.
            throwerObject->setActive(false);

            meleeObject = s.createObject("Melee", camera);
            auto* meleeAnim = meleeObject->addComponent<rm::LegacyAnimation>();
            meleeAnim->playAutomatically = false;
            meleeAnim->addDefaultClip(clipOf("strike", 0.6f));
            meleeObject->addComponent<MeleeCounter>();
            meleeObject->setActive(false);

            for (size_t i = 0; i < makers.size(); ++i) {
                rm::GameObject* g = s.createObject("Gun" + std::to_string(i), camera);
                auto* anim = g->addComponent<rm::LegacyAnimation>();
                anim->playAutomatically = false;
                // The first entry spells out std::pair so that the others can be plain braces.
                // Tests depend on these lengths: waiting 0.4 s for a gun to be ready, for one,
                // rests on the 0.3 s here.
                for (auto [n, l] : {std::pair{"fire", 0.5f}, {"reload", 1.0f}, {"reload2", 0.6f}, {"ready", 0.3f}, {"hide", 0.2f}})
                    anim->addClip(clipOf(n, l));
                auto* my = g->addComponent<rm::AudioSource>();
                my->setPlayOnAwake(false);
                // The maker runs before the wiring below, so a field it sets is overwritten if it
                // is also set here. Such a field has to be changed in the extra step instead.
                Firearm* f = makers[i](*g);
                f->myAudioSource = my;
                f->emptySound = silentClip("empty", 0.25f);
                // Keeps the fire clip at its own 0.5 s, on which the shot counts of the tests
                // rest.
                f->fireAnimSpeed = 1.0f;
                f->rayfirer = ray;
                f->player = playerObject;
                f->recoilCamera = camera;
                f->grenadethrower = throwerObject;
                f->meleeweapon = meleeObject;
                f->shellPos = g;
                f->shell = [this](rm::Engine& e, const rm::Vec3& p, const rm::Quat&) {
                    ++casesMade;
                    rm::GameObject* o = e.createObject("Case");
                    o->transform().setPosition(p);
                    return o;
                };
                guns.push_back(f);
                selector->weapons.push_back(g);
                // Slot 0 is in hand at the start and the other guns are put away.
                g->setActive(i == 0);
            }
            // The body comes last: it finds its companions when it wakes.
            body = playerObject->addComponent<playercontroller>();
            body->mycamera = camera;
            body->recoilCamera = camera;
            if (extra) extra(b);
        });
        t.step();
    }

    // The button stays down through later steps until this is called again with false.
    void hold(const char* name, bool down = true) { input.setScriptedButton(name, down); }
    void axis(const char* name, float v) { input.setScriptedAxis(name, v); }
    // Frames until `done` holds, at most `limit` seconds; false when it never did.
    bool stepUntil(const std::function<bool()>& done, float limit = 10.0f) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // check after the loop covers the last step taken.
        for (int i = 0; i < int(limit / t.dt()); ++i) {
            if (done()) return true;
            t.step();
        }
        return done();
    }
};
