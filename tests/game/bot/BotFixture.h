#pragma once
// A gameplay scene of one small level and map of the test's own, with
// physics, the nav layer and the bot, stepped headless.

#include "game/bot/AutoplayBot.h"
#include "game/bot/AutoplaySettings.h"
#include "game/missions/CampaignChoice.h"
#include "game/missions/LevelLoader.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MapLoader.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

class BotTest : public testing::Test {
public:
    rm::TestEngine t{99};
    rm::PhysicsWorld world;
    rm::NavSystem nav{t.engine()};
    GameplayScene::Content content;
    AutoplayBot* bot = nullptr;
    std::vector<std::string> lines;
    int levelsTime = 60;  // the level's time limit, seconds
    const char* controlType = "Standing";

    BotTest() { world.attach(t.engine()); }
    ~BotTest() override {
        t.engine().scenes().unloadAll();
        world.detach();
    }

    // A one-level sheriff campaign: `waves` is the JSON of its waves; the
    // map holds `pieces` (JSON) on a 60 x 60 ground.
    void load(const std::string& waves, const std::string& pieces = "", const std::string& extra = "") {
        std::string err;
        auto c = LevelLoader::parse(fmt::format(R"({{"campaign": "sheriff", "levels": [
            {{"name": "L1", "map": "test", "mode": "TimeTrial", "levelsTime": {}, "timeFor3Star": 40,
              "timeFor2Star": 20, "controlType": "{}", "cashFor1Star": 100, "playerStart": [0, 0, 0]{},
              "waves": [{}]}}]}})", levelsTime, controlType, extra, waves), "test.json", err);
        ASSERT_TRUE(c) << err;
        auto m = MapLoader::parse(fmt::format(R"({{"name": "test", "materials": [{{"name": "sand", "color": [0.8, 0.7, 0.5]}}],
            "ground": {{"width": 60, "depth": 60, "material": "sand"}}, "pieces": [{}]}})", pieces), "test-map.json", err);
        ASSERT_TRUE(m) << err;
        auto g = rm::GunCatalog::load(rm::GunCatalog::defaultPath(), err);
        ASSERT_TRUE(g) << err;
        content.sheriff = std::move(*c);
        content.gangster = CampaignData{};
        content.guns = std::move(*g);
        content.maps["test"] = std::move(*m);
        ASSERT_TRUE(GameplayScene::choose(content, 0, 0));
        t.loadScene(GameplayScene::kName, [this](rm::SceneBuild& b) { GameplayScene::build(b, content); },
                    GameplayScene::kBuildIndex);
        bot = t->createObject("Autoplay")->addComponent<AutoplayBot>();
        bot->print = [this](const std::string& s) { lines.push_back(s); };
    }

    // Steps until the bot has a result or `seconds` of game time pass.
    void playFor(float seconds) {
        for (int i = 0; i < int(seconds / t.dt()) && !bot->result(); ++i) t.step();
    }
};
