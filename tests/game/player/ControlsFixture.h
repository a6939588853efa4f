/*
 * Turns made-up finger touches into player input by way of the on-screen controls. A touch enters
 * the input system, the bridge passes it to the UI during the next frame, and the control under it
 * acts on the player's input or weapons. A test calls play() first, which makes the player, the
 * canvas and the control set; press(), release() and the named windowPos() look controls up in
 * that set. Each of those touches also runs a frame, so its effect can be read straight after the
 * call.
 */
#pragma once
// A headless gameplay corner: the input system with its fingers handed to
// the UI, a 1280x720 canvas, a framework player with a small gun catalog,
// and the two control sets built as the gameplay scene builds them.

#include "game/missions/MissionServices.h"
#include "game/player/ControlSets.h"
#include "game/player/DragWindow.h"
#include "game/player/MobleInputController.h"
#include "game/player/TouchButton.h"
#include "game/player/TouchControlsVisibility.h"
#include "game/player/UICustomization.h"
#include "harness/TestEngine.h"
#include "platform/engine/app/InputUiBridge.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsMotor.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/GunCatalog.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Ids are counted within a category, so id 0 stands for three different guns and must be read
// together with the category. The inline lets several test files include this header without
// defining the variable twice.
inline const char* kControlsGuns = R"({"guns": [
  {"id": 0, "category": "melee", "name": "Knife", "damage": 50, "clip": 0, "range": 2, "fireInterval": 0.5},
  {"id": 0, "category": "primary", "name": "Rifle", "damage": 40, "clip": 3, "reserve": 9,
   "fireInterval": 0.2, "reloadTime": 1.0, "zoomFov": 30},
  {"id": 1, "category": "primary", "name": "Scattergun", "damage": 10, "clip": 2, "reserve": 20},
  {"id": 0, "category": "secondary", "name": "Revolver", "damage": 25, "clip": 6, "reserve": 36},
  {"id": 2, "category": "secondary", "name": "Derringer", "damage": 30, "clip": 2, "reserve": 10}
]})";

class ControlsTest : public ::testing::Test {
public:
    // The bridge refers to both the input and the UI, so it is made after them. The engine
    // receives it as a plain pointer, while ownership stays with uiBridge.
    explicit ControlsTest(int w = 1280, int h = 720) {
        t.loadScene("Gameplay", [](rm::SceneBuild&) {});
        input.attach(t.engine());
        ui = std::make_unique<rm::UiSystem>(t.engine());
        ui->setScreenSize(w, h);
        uiBridge = std::make_unique<rm::InputUiBridge>(input, *ui);
        t->addSystem(uiBridge.get());
        std::string err;
        catalog = *rm::GunCatalog::parse(kControlsGuns, "guns.json", err);
    }
    // This body runs before the members are destroyed, so the engine lets go of the bridge and the
    // input while both still exist.
    ~ControlsTest() override {
        t->removeSystem(uiBridge.get());
        input.detach(t.engine());
    }

    rm::Scene& scene() { return *t->scenes().activeScene(); }
    rm::PrefStore& prefs() { return t.prefs(); }

    // The member pointers set here do not own anything, as the components belong to the scene.
    // Call it before play() to start with another weapon; play() then keeps that player.
    rm::GameObject* makePlayer(int firstWeapon = 1) {
        rm::GameObject* p = scene().createObject("Player");
        p->setTag("Player");
        rm::GameObject* view = scene().createObject("View", p);
        view->transform().setLocalPosition({0.0f, 1.6f, 0.0f});
        player = p->addComponent<rm::FpsPlayer>();
        fps = p->addComponent<rm::FpsInput>();
        p->addComponent<rm::FpsMotor>();
        look = p->addComponent<rm::FpsLook>();
        aim = p->addComponent<rm::FpsAim>();
        weapons = p->addComponent<rm::WeaponSet>();
        p->addComponent<rm::WeaponHitHandler>();
        weapons->buildFrom(catalog, view);
        // Set before a frame has run, so the weapon set starts with this choice.
        weapons->firstWeapon = firstWeapon;
        return p;
    }

    rm::GameObject* makeCanvas() {
        rm::GameObject* o = scene().createObject("Canvas");
        o->addComponent<rm::Canvas>();
        o->addComponent<rm::RectTransform>();
        return o;
    }

    // A player, a canvas and one control set, chosen as the level controller
    // chooses it (root activated), with the on-screen controls showing.
    ControlSet& play(bool walking, bool showControls = true) {
        // The player and the canvas are made once and reused, so a test can build a second control
        // set for the same player; set then refers to the newer one.
        if (!player) makePlayer();
        if (!canvas) canvas = makeCanvas();
        TouchControlsVisibility::setTouchSeen(showControls);
        ControlSets::Wiring w{fps, weapons, [this] { ++pauses; }};
        set = walking ? ControlSets::buildWalking(scene(), canvas, w) : ControlSets::buildStanding(scene(), canvas, w);
        set.root->setActive(true);
        // The root has only just become active, so one frame lets the controls start before a test
        // looks for them or touches them.
        t.step();
        return set;
    }

    // Where an element's pivot is, in window pixels (y down) for the fingers.
    rm::Vec2 windowPos(rm::GameObject* o) {
        // On a canvas 720 high, a point 100 up from the bottom is 620 down from the top, and the
        // same sum turns it back.
        return ui->fromWindow(rm::RectTransform::of(*o)->screenPosition());  // the flip is its own inverse
    }
    // The name must belong to a control of the current set, because the result of find() is used
    // without a check.
    rm::Vec2 windowPos(const std::string& control) { return windowPos(set.find(control)->live); }

    // Queues the touch without running a frame. Several calls with different ids before one step
    // make fingers that act together.
    void finger(int id, rm::TouchPhase phase, rm::Vec2 windowPixels) { input.touch(id, phase, windowPixels.x, windowPixels.y); }
    // A finger pressed on a live control and held there one frame.
    void press(const std::string& control, int id = 0) {
        finger(id, rm::TouchPhase::Began, windowPos(control));
        t.step();
    }
    // Looks the position up again, so a control that has moved since the press is released where
    // it is now.
    void release(const std::string& control, int id = 0) {
        finger(id, rm::TouchPhase::Ended, windowPos(control));
        t.step();
    }

    rm::TestEngine t;
    rm::InputSystem input;
    std::unique_ptr<rm::UiSystem> ui;
    std::unique_ptr<rm::InputUiBridge> uiBridge;
    rm::GunCatalog catalog;
    rm::FpsPlayer* player = nullptr;
    rm::FpsInput* fps = nullptr;
    rm::FpsLook* look = nullptr;
    rm::FpsAim* aim = nullptr;
    rm::WeaponSet* weapons = nullptr;
    rm::GameObject* canvas = nullptr;
    ControlSet set;
    // Counts calls to the pause callback handed to the control set in play().
    int pauses = 0;
};
