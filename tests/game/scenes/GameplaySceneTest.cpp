// The gameplay scene builds headless for every level of both campaigns,
// from the shipped data: the chosen controller and level are live, the
// level's map has its colliders, the rest sleeps, the player stands at the
// start, the HUD's dialogs are there, and the nav mesh of the map is up.

#include "game/missions/AmmoBox.h"
#include "game/missions/CampaignChoice.h"
#include "game/missions/Level.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionBuilder.h"
#include "game/missions/UIController.h"
#include "game/missions/UsePrompt.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "ShippedContent.h"
#include "game/scenes/MapPrimitive.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/WeaponHitHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const GameplayScene::Content& content() { return shippedContent(); }

void checkLevel(int k, int n);

// Whether the player standing at the start sees `at` (eye to chest) past
// the map and the set pieces; characters and the player are no walls.
bool seesFromStart(rm::TestEngine& t, const LevelRecordData& data, const rm::Vec3& at) {
    const rm::Vec3 eye = data.playerStart + rm::Vec3(0, 1.6f, 0), target = at + rm::Vec3(0, 1.3f, 0);
    const rm::Vec3 to = target - eye;
    const uint32_t mask = ~((1u << 8) | (1u << rm::WeaponHitHandler::kCharacterLayer));
    auto hit = rm::Physics::raycast(t.engine(), eye, glm::normalize(to), glm::length(to), mask);
    return !hit || hit->distance > glm::length(to) - 0.5f;
}

// A level can be won: no wave asks for more kills than it places (enemies,
// cash registers, captors), and every enemy is one the player can find:
// seen from the start, or (walking) reached over the nav mesh; a rider
// where he lands on the train.
void checkAmmoBoxes(rm::TestEngine& t, rm::NavSystem& nav, const LevelRecordData& data, LevelsController& lc);

void checkWinnable(rm::TestEngine& t, rm::NavSystem& nav, const LevelRecordData& data) {
    EXPECT_GE(data.waves.size(), 2u);
    EXPECT_LE(data.waves.size(), 5u);
    EXPECT_FALSE(data.LevelStartMessage.empty());
    for (size_t w = 0; w < data.waves.size(); ++w) {
        const WaveData& wave = data.waves[w];
        int placed = 0;
        for (const ActorData& a : wave.actors)
            if (a.kind == ActorData::Kind::Enemy || a.kind == ActorData::Kind::CashRegister || a.kind == ActorData::Kind::Hostage) ++placed;
        EXPECT_LE(wave.levelsEnemy, placed) << "wave " << w;
        int friendlies = 0;
        for (const ActorData& a : wave.actors) friendlies += a.kind == ActorData::Kind::Friendly;
        EXPECT_LE(wave.levelsFriendly, friendlies) << "wave " << w;
        for (size_t i = 0; i < wave.actors.size(); ++i) {
            const ActorData& a = wave.actors[i];
            if (a.kind != ActorData::Kind::Enemy && a.kind != ActorData::Kind::CashRegister && a.kind != ActorData::Kind::Hostage) continue;
            const rm::Vec3 at = a.boards ? a.boardAt : a.position;
            // A player who cannot walk must have every enemy within sight range.
            if (data.controlType == 1 && a.kind == ActorData::Kind::Enemy) {
                EXPECT_LE(glm::distance(at, data.playerStart), std::min(a.viewRange, 34.0f))
                    << "wave " << w << " " << MissionBuilder::actorName(a, int(w), int(i)) << " stands out of range";
            }
            bool seen = seesFromStart(t, data, at);
            bool reached = false;
            if (!seen && data.controlType == 0) {
                auto path = nav.world().findPath(data.playerStart, at);
                reached = path.status.ok() && (!path.partial || glm::distance(path.corners.back(), at) < 2.5f);
            }
            EXPECT_TRUE(seen || reached) << "wave " << w << " " << MissionBuilder::actorName(a, int(w), int(i)) << " at "
                                         << at.x << " " << at.y << " " << at.z;
        }
    }
}

// One test over every level: the list comes from the data, which test
// discovery does not see.
TEST(GameplaySceneTest, BuildsEveryLevelOfBothCampaignsOnItsMap) {
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < (k ? content().gangster : content().sheriff).levels.size(); ++i) {
            SCOPED_TRACE(std::string(k ? "gangster " : "sheriff ") + std::to_string(i + 1));
            checkLevel(k, int(i));
        }
    EXPECT_GE(content().sheriff.levels.size(), 10u);
    EXPECT_GE(content().gangster.levels.size(), 10u);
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
        // The map, or a set piece's cars and platforms.
        EXPECT_TRUE(down->gameObject->getComponent<MapPrimitive>() || !data.setPiece.empty()) << down->gameObject->name();
        checkWinnable(t, nav, data);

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
        checkAmmoBoxes(t, nav, data, *lc);
        t.engine().scenes().unloadAll();
    }
    world.detach();
}

// Every level leaves ammunition about: boxes with their crate drawn, resting
// on something, where the player can get at them: over the nav mesh in a
// walking level (to within the bot's use distance), at the start in a standing one.
void checkAmmoBoxes(rm::TestEngine& t, rm::NavSystem& nav, const LevelRecordData& data, LevelsController& lc) {
    std::vector<AmmoBox*> boxes = lc.level()->gameObject().getComponentsInChildren<AmmoBox>(true);
    EXPECT_GE(boxes.size(), 2u);
    // The prompt that names a box under the crosshair is laid out on the HUD.
    rm::GameObject* prompt = t->find("HUD/UsePrompt");
    EXPECT_TRUE(prompt && prompt->getComponent<UsePrompt>() && prompt->getComponent<rm::Text>());
    for (AmmoBox* b : boxes) {
        const std::string name = b->gameObject().name();
        rm::GameObject* crate = b->gameObject().findChild("Crate");
        EXPECT_TRUE(crate && crate->getComponent<rm::MeshRenderer>()) << name;
        const rm::Vec3 at = b->transform().position();
        auto down = rm::Physics::raycast(t.engine(), at - rm::Vec3(0, 0.2f, 0), {0, -1, 0}, 0.4f, ~(1u << 8));
        EXPECT_TRUE(down) << name << " floats";
        if (data.controlType == 1) {
            EXPECT_LT(glm::distance(rm::Vec2(at.x, at.z), rm::Vec2(data.playerStart.x, data.playerStart.z)), 3.5f) << name;
        } else {
            auto path = nav.world().findPath(data.playerStart, at);
            ASSERT_TRUE(path.status.ok()) << name;
            ASSERT_FALSE(path.corners.empty()) << name;
            EXPECT_LT(glm::distance(rm::Vec2(path.corners.back().x, path.corners.back().z), rm::Vec2(at.x, at.z)), 1.7f)
                << name << " out of reach";
        }
    }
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
