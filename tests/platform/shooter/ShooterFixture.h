#pragma once
// A headless scene with a framework player built the way the game builds
// one, and characters to fight.

#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsMotor.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/GunCatalog.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <gtest/gtest.h>

inline const char* kGuns = R"({"guns": [
  {"id": 0, "category": "melee", "name": "Knife", "damage": 50, "clip": 0, "range": 2, "fireInterval": 0.5},
  {"id": 0, "category": "primary", "name": "Rifle", "damage": 40, "clip": 3, "reserve": 4,
   "fireInterval": 0.5, "reloadTime": 1.0, "zoomFov": 30, "scope": "scope_rifle"},
  {"id": 1, "category": "primary", "name": "Scattergun", "damage": 10, "pellets": 8, "spread": 6, "clip": 2,
   "reserve": 20, "fireInterval": 0.8, "range": 25},
  {"id": 0, "category": "secondary", "name": "Revolver", "damage": 25, "clip": 6, "reserve": 36}
]})";

class ShooterTest : public ::testing::Test {
public:
    ShooterTest() : store(t.prefs()) {
        t.loadScene("range", [](rm::SceneBuild&) {});
        std::string err;
        catalog = *rm::GunCatalog::parse(kGuns, "guns.json", err);
    }

    rm::GameObject* makePlayer(int firstWeapon = 1) {
        rm::GameObject* p = t->createObject("Player");
        p->setTag("Player");
        rm::GameObject* view = t->createObject("View", p);
        view->transform().setLocalPosition({0.0f, 1.6f, 0.0f});
        player = p->addComponent<rm::FpsPlayer>();
        input = p->addComponent<rm::FpsInput>();
        p->addComponent<rm::FpsMotor>();
        look = p->addComponent<rm::FpsLook>();
        aim = p->addComponent<rm::FpsAim>();
        set = p->addComponent<rm::WeaponSet>();
        hits = p->addComponent<rm::WeaponHitHandler>();
        set->buildFrom(catalog, view);
        set->firstWeapon = firstWeapon;
        return p;
    }

    // A character at `pos` facing -Z (toward a player at the origin).
    rm::GameObject* makeCharacter(const std::string& name, rm::Vec3 pos, bool friendly = false) {
        rm::GameObject* o = t->createObject(name);
        o->setLayer(13);
        o->transform().setPosition(pos);
        o->transform().setRotation(rm::quatFromEuler({0.0f, 180.0f, 0.0f}));
        o->addComponent<rm::CharacterDamage>()->isFriendly = friendly;
        auto* ai = o->addComponent<rm::EnemyAI>();
        ai->reactionTime = 0.5f;
        rm::GameObject* head = t->createObject("Head", o);
        head->setLayer(13);
        head->transform().setLocalPosition({0.0f, 1.65f, 0.0f});
        auto* part = head->addComponent<rm::BodyPartDamage>();
        part->isHead = true;
        part->multiplier = 2.0f;
        return o;
    }

    rm::TestEngine t;
    rm::PrefStore& store;
    rm::GunCatalog catalog;
    rm::FpsPlayer* player = nullptr;
    rm::FpsInput* input = nullptr;
    rm::FpsLook* look = nullptr;
    rm::FpsAim* aim = nullptr;
    rm::WeaponSet* set = nullptr;
    rm::WeaponHitHandler* hits = nullptr;
};
