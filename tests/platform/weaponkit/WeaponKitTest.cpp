/*
 * Runs the weapon selector, the ray firer and the camera rotator inside a test engine and checks
 * what they do to objects, text and message listeners. A test builds its scene in the loadScene
 * callback, keeps raw pointers to the components made there, and steps the engine once before its
 * first checks. After that it alternates direct calls or field changes with further steps, because
 * several effects show only after a step. Weapon models are stood in for by a component that
 * records the messages it hears.
 */
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Text.h"
#include "platform/weaponkit/KitCameraRotator.h"
#include "platform/weaponkit/KitRayFirer.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down the messages a weapon model hears.
class Listener : public rm::Component {
public:
    std::vector<std::string> heard;
    void awake() override {
        // The handlers keep the pointer m by value, which is fine because it points to a string
        // literal. A message without an argument is recorded by name alone, one with an argument
        // as name and whole number, such as "Damage:25".
        for (const char* m : {"doRetract", "doNormal", "Damage", "pickAmmo"})
            onMessage(m, [this, m](const rm::MessageArg& a) {
                heard.push_back(std::string(m) + (a.empty() ? "" : ":" + std::to_string(a.asInt())));
            });
    }
};

class WeaponKitTest : public ::testing::Test {
public:
    rm::TestEngine t;
    std::unique_ptr<rm::PhysicsWorld> physics = std::make_unique<rm::PhysicsWorld>(t.engine());
    rm::InputSystem input;
    // The engine is the first data member, so it is destroyed last, and the destructor body
    // detaches the input while engine, physics and input all still exist.
    WeaponKitTest() { input.attach(t.engine()); }
    ~WeaponKitTest() override { input.detach(t.engine()); }

    rm::GameObject* wall(rm::Scene& s, const char* name, rm::Vec3 at, rm::Vec3 size) {
        rm::GameObject* o = s.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<rm::BoxCollider>()->setSize(size);
        return o;
    }
};

TEST_F(WeaponKitTest, TheSelectorRetractsTheWeaponInHandThenReadiesTheNextOne) {
    rm::KitWeaponSelector* sel = nullptr;
    Listener *a = nullptr, *b = nullptr;
    t.loadScene("kit", [&](rm::SceneBuild& build) {
        rm::GameObject* p = build.scene().createObject("Player");
        sel = p->addComponent<rm::KitWeaponSelector>();
        // Looping over the addresses fills the outer pointers a and b. The push order sets the
        // slots: A is 0 and B is 1.
        for (Listener** l : {&a, &b}) {
            rm::GameObject* w = build.scene().createObject(l == &a ? "A" : "B", p);
            *l = w->addComponent<Listener>();
            sel->weapons.push_back(w);
        }
    });
    t.step();
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    ASSERT_TRUE(sel->selectWeapon(1));
    EXPECT_FALSE(sel->selectWeapon(0));  // one change at a time
    EXPECT_EQ(a->heard, std::vector<std::string>{"doRetract"});
    EXPECT_TRUE(a->gameObject().activeSelf());  // still holstering
    // The swap happens only once switchTime has run out; the extra 0.05 seconds keeps frame
    // rounding from ending the wait too early.
    t.stepSeconds(sel->switchTime + 0.05f);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(b->heard, std::vector<std::string>{"doNormal"});
    EXPECT_EQ(sel->currentSlot(), 1);

    sel->canSwitch = false;
    EXPECT_FALSE(sel->selectWeapon(0));
    // The block holds for the button as well as for direct calls.
    input.setScriptedButton("SwitchWeapon", true);
    t.stepSeconds(0.5f);
    EXPECT_EQ(sel->currentSlot(), 1);
    sel->canSwitch = true;
    t.step();
    // The button has been held since the blocked attempt. Letting go for one step makes the next
    // press a new one.
    input.setScriptedButton("SwitchWeapon", false);
    t.step();
    input.setScriptedButton("SwitchWeapon", true);
    t.stepSeconds(0.5f);
    EXPECT_EQ(sel->currentSlot(), 0);  // Q went round to the first again

    // Hidden on a ladder, readied again off it.
    a->heard.clear();
    // The flag acts at the next step, not on assignment. The current slot is kept, so the same
    // weapon comes back, and its list then holds doNormal but no doRetract.
    sel->hideWeapons = true;
    t.step();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(sel->selectWeapon(1));
    sel->hideWeapons = false;
    t.step();
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->heard, std::vector<std::string>{"doNormal"});
}

TEST_F(WeaponKitTest, TheAmmoTableKeepsAReservePerSlotAndThePickupTellsTheWeapon) {
    rm::KitWeaponSelector* sel = nullptr;
    Listener* gun = nullptr;
    rm::Text* readout = nullptr;
    t.loadScene("kit", [&](rm::SceneBuild& build) {
        rm::GameObject* p = build.scene().createObject("Player");
        sel = p->addComponent<rm::KitWeaponSelector>();
        rm::GameObject* w = build.scene().createObject("Gun", p);
        gun = w->addComponent<Listener>();
        sel->weapons = {w, build.scene().createObject("Other", p)};
        readout = build.scene().createObject("Readout")->addComponent<rm::Text>();
        sel->readout = readout;
    });
    t.step();
    EXPECT_TRUE(sel->ammoTable().empty());
    sel->addAmmo(30);
    ASSERT_EQ(sel->ammoTable().size(), 2u);  // made at the first add, one entry per weapon
    // Adds go to the slot in hand: 30 + 5 = 35, while slot 1 stays at 0.
    sel->addAmmo(5);
    EXPECT_EQ(sel->currentAmmo(), 35);
    EXPECT_EQ(sel->ammo(1), 0);
    // This replaces the reserve instead of adding to it, so the readout shows clip 7 and reserve
    // 12 after the next step.
    sel->setAmmo(12);
    sel->displayedClip = 7;
    t.step();
    EXPECT_EQ(readout->text, "7/12");
    sel->pickAmmo(8);
    EXPECT_EQ(sel->currentAmmo(), 20);
    // The message carries the new total, 12 + 8 = 20, not the 8 picked up.
    EXPECT_EQ(gun->heard.back(), "pickAmmo:20");
}

TEST_F(WeaponKitTest, EachRayIsBentByItsOwnAmountWithinTheSpread) {
    rm::KitRayFirer* firer = nullptr;
    t.loadScene("kit", [&](rm::SceneBuild& build) {
        // The wall is 1 deep around z 20.5, so its near face is at 20. It reaches 100 to each
        // side, while a bend of 0.1 moves a ray only 2 there, so no ray can miss.
        wall(build.scene(), "Wall", {0, 0, 20.5f}, {200, 200, 1});
        rm::GameObject* f = build.scene().createObject("Firer");
        firer = f->addComponent<rm::KitRayFirer>();
    });
    t.step();
    firer->projectilecount = 200;
    firer->inaccuracy = 0.1f;
    ASSERT_EQ(firer->fire(), 200);
    float maxX = 0, maxY = 0;
    int differ = 0;
    for (const auto& r : firer->lastShot().results) {
        // Dividing by z gives the sideways offset per unit forward, which does not depend on the
        // length of the direction.
        const float x = r.direction.x / r.direction.z, y = r.direction.y / r.direction.z;
        EXPECT_LE(std::abs(x), 0.1f + 1e-4f);
        EXPECT_LE(std::abs(y), 0.1f + 1e-4f);
        maxX = std::max(maxX, std::abs(x));
        maxY = std::max(maxY, std::abs(y));
        // If one draw served both axes, the two sizes would match on every ray and the count would
        // stay 0.
        if (std::abs(std::abs(x) - std::abs(y)) > 0.01f) ++differ;
    }
    EXPECT_GT(maxX, 0.08f);  // the whole range is used, both ways
    EXPECT_GT(maxY, 0.08f);
    EXPECT_GT(differ, 150);  // sideways and upwards drawn apart
    // Even a ray bent fully both ways travels only 20 * sqrt(1.02), about 20.2, so the tolerance
    // covers any slant.
    EXPECT_NEAR(firer->lastShot().nearest, 20.0f, 0.2f);
}

TEST_F(WeaponKitTest, AHitPushesTheBodyDamagesUpTheHierarchyAndLeavesTheEffectOfItsTag) {
    rm::KitRayFirer* firer = nullptr;
    rm::Rigidbody* crate = nullptr;
    Listener* figure = nullptr;
    std::vector<std::string> effects;
    rm::GameObject *shooter = nullptr, *part = nullptr;
    t.loadScene("kit", [&](rm::SceneBuild& build) {
        rm::Scene& s = build.scene();
        shooter = s.createObject("Shooter");
        wall(s, "OwnShield", {0, 0, 1}, {1, 1, 0.2f})->setParent(shooter, true);  // never hit
        rm::GameObject* f = s.createObject("Firer", shooter);
        firer = f->addComponent<rm::KitRayFirer>();
        // The shield at z 1 stands between the firer and the target at z 10. Without this root to
        // skip, it would take the hit.
        firer->ignoreRoot = shooter;
        firer->inaccuracy = 0.0f;
        // Effects are looked up by the tag of the object hit; the untagged crate falls to
        // defaultImpact.
        firer->impactEffects["Flesh"] = [&](rm::Engine& e, const rm::Vec3&, const rm::Quat&) {
            effects.push_back("blood");
            return e.createObject("Blood");
        };
        firer->defaultImpact = [&](rm::Engine& e, const rm::Vec3&, const rm::Quat&) {
            effects.push_back("dust");
            return e.createObject("Dust");
        };
        rm::GameObject* body = s.createObject("Figure");
        figure = body->addComponent<Listener>();
        part = wall(s, "Arm", {0, 0, 10}, {1, 1, 1});
        part->setTag("Flesh");
        part->setParent(body, true);
        rm::GameObject* c = wall(s, "Crate", {0, 0, 10}, {1, 1, 1});
        // The crate shares its place with the arm, so only one of them may be active for each
        // shot.
        c->setActive(false);
        crate = c->addComponent<rm::Rigidbody>();
        // Without gravity the crate stays in the line of fire during the step before the second
        // shot.
        crate->setUseGravity(false);
    });
    t.step();
    firer->damage = 25.0f;
    ASSERT_EQ(firer->fire(), 1);
    // The ray hits the arm, but the listener sits on its parent, so the message must have climbed
    // the hierarchy.
    EXPECT_EQ(figure->heard, std::vector<std::string>{"Damage:25"});
    EXPECT_EQ(effects, std::vector<std::string>{"blood"});

    part->setActive(false);
    crate->gameObject().setActive(true);
    t.step();
    firer->force = 50.0f;
    ASSERT_EQ(firer->fire(), 1);
    EXPECT_EQ(effects.back(), "dust");
    // The push shows in the velocity only after a step.
    t.step();
    EXPECT_GT(crate->velocity().z, 0.1f);  // pushed along the ray
}

TEST_F(WeaponKitTest, RecoilLiftsThePitchAndSinksBack) {
    rm::KitCameraRotator* cam = nullptr;
    t.loadScene("kit", [&](rm::SceneBuild& build) {
        cam = build.scene().createObject("Camera")->addComponent<rm::KitCameraRotator>();
    });
    t.step();
    cam->gameObject().sendMessage("dorecoil", 5.0f);
    // The offset is read before any step, so the message must act at once. With a dt of 0.02 it
    // would be 5 * 0.02 * 20 = 2.
    EXPECT_NEAR(cam->pitchOffset, 5.0f * t.dt() * 20.0f, 1e-4f);
    t.step();
    EXPECT_GT(cam->transform().forward().y, 0.02f);  // looking up
    t.stepSeconds(1.0f);
    // This comparison leaves practically no room around zero, so the offset has to arrive at 0 and
    // not just creep towards it.
    EXPECT_FLOAT_EQ(cam->pitchOffset, 0.0f);
}

} // namespace
