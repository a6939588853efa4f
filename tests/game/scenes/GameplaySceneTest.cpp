// The gameplay scene builds headless for every level of both campaigns,
// from the shipped data: the chosen controller and level are live, the
// level's map has its colliders, the rest sleeps, the player stands at the
// start, the HUD's dialogs are there, and the nav mesh of the map is up.

#include "game/missions/CampaignChoice.h"
#include "game/missions/Level.h"
#include "game/missions/LevelsController.h"
#include "game/missions/UIController.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "ShippedContent.h"
#include "game/scenes/MapPrimitive.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const GameplayScene::Content& content() { return shippedContent(); }

void checkLevel(int k, int n);

// One test over every level: the list comes from the data, which test
// discovery does not see.
TEST(GameplaySceneTest, BuildsEveryLevelOfBothCampaignsOnItsMap) {
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < (k ? content().gangster : content().sheriff).levels.size(); ++i) {
            SCOPED_TRACE(std::string(k ? "gangster " : "sheriff ") + std::to_string(i + 1));
            checkLevel(k, int(i));
        }
    EXPECT_GE(content().sheriff.levels.size(), 3u);
    EXPECT_GE(content().gangster.levels.size(), 3u);
}

void checkLevel(int k, int n) {
    rm::TestEngine t;
    rm::PhysicsWorld world;
    world.attach(t.engine());
    {
        rm::NavSystem nav(t.engine());
        ASSERT_TRUE(GameplayScene::choose(content(), k, n));
        t.loadScene(GameplayScene::kName, [](rm::SceneBuild& b) { GameplayScene::build(b, content()); },
                    GameplayScene::kBuildIndex);
        t.step();

        const LevelRecordData& data = (k ? content().gangster : content().sheriff).levels[size_t(n)];
        LevelsController* lc = LevelsController::instence;
        ASSERT_TRUE(lc);
        EXPECT_EQ(lc->gameObject().name(), k ? "GangsterController" : "SheriffController");
        ASSERT_TRUE(lc->level());
        EXPECT_EQ(lc->level()->gameObject().name(), data.name);
        for (auto& l : lc->levels) EXPECT_EQ(l->activeSelf(), l.get() == &lc->level()->gameObject()) << l->name();
        // Only the played level is built: every other one of both campaigns
        // is its record alone, with no actors, waves or map.
        LevelsController* controllers[2] = {nullptr, nullptr};
        for (LevelsController* c : t->findObjectsOfType<LevelsController>(true))
            controllers[c->gameObject().name() == "GangsterController"] = c;
        for (LevelsController* c : controllers) {
            ASSERT_TRUE(c);
            for (auto& l : c->levels) {
                if (l.get() == &lc->level()->gameObject()) continue;
                EXPECT_TRUE(l->getComponentsInChildren<rm::CharacterDamage>(true).empty()) << l->name();
                EXPECT_FALSE(l->findChild("Map")) << l->name();
                EXPECT_FALSE(l->findChild("Wave0")) << l->name();
            }
        }
        EXPECT_EQ(PrefsManager::getCurrentLevel(), GameplayScene::generalLevelIndex(k, n));

        // The map is under the level: live with it, and solid.
        rm::GameObject* map = lc->level()->gameObject().findChild("Map");
        ASSERT_TRUE(map) << data.map;
        EXPECT_TRUE(map->activeInHierarchy());
        EXPECT_GT(map->getComponentsInChildren<MapPrimitive>().size(), 3u);
        rm::FpsPlayer* p = t->findObjectOfType<rm::FpsPlayer>();
        ASSERT_TRUE(p);
        EXPECT_NEAR(glm::distance(p->transform().position(), data.playerStart), 0.0f, 0.6f);
        // Even riding its start point, the player is no part of the level's
        // hierarchy (whose enemies and walls its rays must meet).
        const rm::GameObject* top = &p->gameObject();
        while (top->parent()) top = top->parent();
        EXPECT_NE(top->name(), "Levels");
        if (data.makeObjectChiledOfPosition) {
            EXPECT_EQ(p->gameObject().parent(), lc->level()->playerStartPosition.get());
        }
        auto down = rm::Physics::raycast(t.engine(), p->transform().position() + rm::Vec3(0, 0.5f, 0), {0, -1, 0}, 5.0f,
                                         ~(1u << 8));
        ASSERT_TRUE(down) << "nothing under the player";
        EXPECT_TRUE(down->gameObject->getComponent<MapPrimitive>());

        UIController* hud = UIController::instence;
        ASSERT_TRUE(hud);
        for (auto* d : {&hud->levelsStartDialog, &hud->pauseDialog, &hud->gameOverDialog, &hud->levelCompleteDialog})
            EXPECT_TRUE(*d);
        EXPECT_TRUE(hud->levelsStartDialog->activeSelf());
        EXPECT_EQ(hud->startLevelText.text, data.LevelStartMessage);

        // The nav mesh is this map's: the start and every first-wave enemy stand on it.
        ASSERT_TRUE(nav.ready());
        EXPECT_TRUE(nav.builtFor(t->scenes().activeScene()));
        EXPECT_TRUE(nav.world().nearestPoint(data.playerStart).status.ok());
        if (data.controlType == 0)
            for (rm::CharacterDamage* c : t->findObjectsOfType<rm::CharacterDamage>()) {
                auto path = nav.world().findPath(data.playerStart, c->transform().position());
                EXPECT_TRUE(path.status.ok() && !path.partial) << c->gameObject().name();
            }
        t.engine().scenes().unloadAll();
    }
    world.detach();
}

// A load in the background takes several frames, and its progress climbs
// through each step of the build (missions, map, art, nav mesh) to 1.
TEST(GameplaySceneLoad, TheProgressFollowsTheBuildStepByStep) {
    rm::TestEngine t;
    rm::PhysicsWorld world;
    world.attach(t.engine());
    {
        rm::NavSystem nav(t.engine());
        ASSERT_TRUE(GameplayScene::choose(content(), 0, 0));
        t->scenes().registerScene(GameplayScene::kBuildIndex, GameplayScene::kName,
                                  [](rm::SceneBuild& b) { GameplayScene::build(b, content()); });
        auto op = t->scenes().loadSceneAsync(GameplayScene::kName);
        ASSERT_TRUE(op);
        std::vector<float> seen;
        // Frames are quicker than the worker's nav build: give it real time, bounded.
        for (int i = 0; i < 5000 && !op->isDone(); ++i) {
            t.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (seen.empty() || op->progress() != seen.back()) seen.push_back(op->progress());
        }
        ASSERT_TRUE(op->isDone());
        EXPECT_EQ(seen.back(), 1.0f);
        // At least a value for each of map, art and nav before the end, rising.
        EXPECT_GE(seen.size(), 4u);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GT(seen.front(), 0.0f);
        EXPECT_LT(seen.front(), 0.5f);
        EXPECT_TRUE(nav.builtFor(t->scenes().activeScene()));
        t.engine().scenes().unloadAll();
    }
    world.detach();
}

TEST(GameplaySceneChoice, RefusesWhatIsNotALevel) {
    rm::TestEngine t;
    EXPECT_FALSE(GameplayScene::choose(content(), 2, 0));
    EXPECT_FALSE(GameplayScene::choose(content(), 0, -1));
    EXPECT_FALSE(GameplayScene::choose(content(), 1, int(content().gangster.levels.size())));
    EXPECT_TRUE(GameplayScene::choose(content(), 1, 1));
    EXPECT_EQ(CampaignChoice::sORg, 1);
    EXPECT_EQ(PrefsManager::getCurrentGangsterLevel(), 1);
    EXPECT_EQ(PrefsManager::getCurrentLevel(), GameplayScene::kGangsterLevelBase + 1);
}

}  // namespace
