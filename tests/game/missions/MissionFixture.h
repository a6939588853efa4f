#pragma once
// A headless gameplay scene built from small level files of the test's own,
// with a fresh preference store, captured events and popups, and helpers
// that shoot the way the player's weapon hit handler does.

#include "game/missions/CampaignChoice.h"
#include "game/missions/Level.h"
#include "game/missions/LevelLoader.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionBuilder.h"
#include "game/missions/MissionHooks.h"
#include "game/missions/MissionServices.h"
#include "game/missions/UIController.h"
#include "game/progress/Constants.h"
#include "game/progress/PrefsManager.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/GunCatalog.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

inline const char* kTestGuns = R"({"guns": [
  {"id": 0, "category": "melee", "name": "Knife", "damage": 50, "clip": 0, "range": 2, "fireInterval": 0.5},
  {"id": 0, "category": "primary", "name": "Rifle", "damage": 40, "clip": 5, "reserve": 10,
   "fireInterval": 0.5, "reloadTime": 1.5, "zoomFov": 30, "scope": "scope_rifle"},
  {"id": 1, "category": "primary", "name": "Scattergun", "damage": 10, "pellets": 8, "spread": 6, "clip": 2,
   "reserve": 20, "fireInterval": 0.8, "range": 25},
  {"id": 0, "category": "secondary", "name": "Revolver", "damage": 25, "clip": 6, "reserve": 36,
   "fireInterval": 0.3, "reloadTime": 2.0, "scope": "scope_iron"},
  {"id": 1, "category": "secondary", "name": "Derringer", "damage": 30, "clip": 2, "reserve": 10}
]})";

class MissionTest : public ::testing::Test {
public:
    MissionTest() : store(t.prefs()) {
        services().logEvent.install([this](const std::string& e) { events.push_back(e); });
        services().showPopup.install([this](const std::string& n, const std::string& h, const std::string& x, bool) {
            popups.push_back(n + "|" + h + "|" + x);
        });
    }

    MissionServices& services() { return MissionServices::of(t.engine()); }

    // A fake ad manager that plays every rewarded video to the end.
    void installAdManager() {
        services().showRewardedAd.install([](const std::string& type, int reward) { Constants::RewardedAd(type, reward); });
    }

    // Builds the gameplay scene from one campaign's level file (both
    // campaigns get it unless a second is given).
    void load(const std::string& sheriffJson, const std::string& gangsterJson = {}) {
        std::string err;
        sheriff = LevelLoader::parse(sheriffJson, "sheriff.json", err);
        ASSERT_TRUE(sheriff) << err;
        gangster = LevelLoader::parse(gangsterJson.empty() ? sheriffJson : gangsterJson, "gangster.json", err);
        ASSERT_TRUE(gangster) << err;
        guns = rm::GunCatalog::parse(kTestGuns, "guns.json", err);
        ASSERT_TRUE(guns) << err;
        rebuild();
    }
    // Loads the scene again, as a replay does.
    void rebuild() {
        MissionBuilder::Setup setup{&*sheriff, &*gangster, &*guns, groundPlane};
        t.loadScene("Gameplay" + std::to_string(++loads), [this, setup](rm::SceneBuild& b) {
            m = MissionBuilder::build(b.scene(), setup);
            MissionHooks::install(b.engine(), m.hud);
        });
    }

    LevelsController& lc() { return CampaignChoice::sORg == 1 ? *m.gangster : *m.sheriff; }
    UIController& hud() { return *m.hud; }
    rm::FpsPlayer& player() { return *m.player; }
    void startLevel() {
        t.step();
        hud().OnCLickLevelStart();
    }
    rm::GameObject* obj(const std::string& path) {
        rm::GameObject* o = t->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // One player ray landing on `target` (as the weapon hit handler resolves it).
    void shoot(rm::GameObject* target, float damage) {
        ASSERT_NE(target, nullptr);
        rm::ShotHit h;
        h.object = target;
        h.point = target->transform().position();
        h.normal = {0.0f, 0.0f, -1.0f};
        h.direction = {0.0f, 0.0f, 1.0f};
        h.damage = damage;
        h.force = 2.0f;
        m.playerObject->getComponent<rm::WeaponHitHandler>()->resolve(h);
    }
    void shootHead(const std::string& character, float damage) { shoot(obj(character + "/Head"), damage); }
    void shootBody(const std::string& character, float damage) { shoot(obj(character + "/Body"), damage); }
    // Steps whole seconds of game time (the time scale is 1 while playing).
    void seconds(float s) { t.stepSeconds(s); }
    void stepUntil(const std::function<bool()>& cond, float maxSeconds = 300.0f) {
        for (int i = 0; i < int(maxSeconds / t.dt()) && !cond(); ++i) t.step();
        ASSERT_TRUE(cond()) << "condition not reached within " << maxSeconds << " s";
    }

    rm::TestEngine t;
    rm::PrefStore& store;
    std::optional<CampaignData> sheriff, gangster;
    std::optional<rm::GunCatalog> guns;
    MissionScene m;
    std::vector<std::string> events;
    std::vector<std::string> popups;
    int loads = 0;
    bool groundPlane = false;
};

// A one-level campaign with the given level body (JSON object members).
inline std::string campaign(const std::string& levels, const char* name = "sheriff") {
    return std::string(R"({"campaign": ")") + name + R"(", "levels": [)" + levels + "]}";
}
