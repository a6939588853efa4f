// Each shipped scene, built by its real builder and played through the
// paths that reach the game's rules, installs every rule its components
// call: none of them is called empty (only the ad manager's and the horse
// may be absent). The two rules that once were silently missing are
// followed to what they change: the rate prompt's count and the menu's cash.

#include "ShippedContent.h"
#include "game/frontend/MainUIController.h"
#include "game/frontend/PromptServices.h"
#include "game/frontend/RateUS_Popup.h"
#include "game/frontend/UiCheckScene.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionServices.h"
#include "game/missions/UIController.h"
#include "game/progress/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/ShowcaseScene.h"
#include "game/scenes/SplashScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponHitHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every rule of the engine's services that was called while empty and
// must not be.
std::vector<std::string> missedRules(rm::Engine& e) {
    std::vector<std::string> out;
    auto visit = [&](const rm::RuleBase& r) {
        if (!r.mayBeAbsent() && r.missedCalls() > 0) out.push_back(r.name());
    };
    rm::ShooterRules::of(e).forEachRule(visit);
    MissionServices::of(e).forEachRule(visit);
    PromptServices::of(e).forEachRule(visit);
    return out;
}

std::vector<std::string> notInstalled(rm::Engine& e) {
    std::vector<std::string> out;
    auto visit = [&](const rm::RuleBase& r) {
        if (!r.mayBeAbsent() && !r.installed()) out.push_back(r.name());
    };
    rm::ShooterRules::of(e).forEachRule(visit);
    MissionServices::of(e).forEachRule(visit);
    return out;
}

class SceneRules : public ::testing::Test {
protected:
    SceneRules() {
        world.attach(t.engine());
        nav = std::make_unique<rm::NavSystem>(t.engine());
        ui = std::make_unique<rm::UiSystem>(t.engine());
        EXPECT_EQ(rm::GameConfig::load(rm::GameConfig::defaultPath(), config), "");
        rm::GameConfig::install(t.engine(), config);
        t->scenes().registerScene(SplashScene::kIndex, SplashScene::kName, [](rm::SceneBuild& b) { SplashScene::build(b); });
        t->scenes().registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                                  [](rm::SceneBuild& b) { MainMenuScene::build(b, {}); });
        t->scenes().registerScene(GameplayScene::kBuildIndex, GameplayScene::kName,
                                  [](rm::SceneBuild& b) { GameplayScene::build(b, shippedContent()); });
    }
    ~SceneRules() override {
        t->scenes().unloadAll();
        ui.reset();
        nav.reset();
        t.prefs().save();
    }

    void load(const char* name) {
        ASSERT_TRUE(t->scenes().loadSceneNow(name)) << name;
        t.stepSeconds(0.5f);
    }
    void startLevel(int campaign) {
        PrefsManager::initFirstRun();
        ASSERT_TRUE(GameplayScene::choose(shippedContent(), campaign, 0));
        load(GameplayScene::kName);
        ASSERT_TRUE(UIController::instence);
        UIController::instence->OnCLickLevelStart();
        t.stepSeconds(1.0f);
    }
    // Head shots on every live enemy, wave after wave, until the level is won.
    void winLevel() {
        rm::WeaponHitHandler* gun = t->findObjectOfType<rm::WeaponHitHandler>();
        ASSERT_TRUE(gun);
        for (int round = 0; round < 120 && !LevelsController::isLevelComplete; ++round) {
            for (rm::BodyPartDamage* part : t->findObjectsOfType<rm::BodyPartDamage>()) {
                rm::CharacterDamage* c = part->gameObject().getComponentInParent<rm::CharacterDamage>();
                if (!part->isHead || !c || c->isFriendly || c->isDead()) continue;
                rm::ShotHit h;
                h.object = &part->gameObject();
                h.point = part->transform().position();
                h.normal = {0.0f, 0.0f, -1.0f};
                h.direction = {0.0f, 0.0f, 1.0f};
                h.damage = 10000.0f;
                h.force = 1.0f;
                gun->resolve(h);
            }
            t.stepSeconds(0.5f);
        }
        ASSERT_TRUE(LevelsController::isLevelComplete);
        t.stepSeconds(2.0f);  // the result screen comes after a pause
    }

    rm::TestEngine t;
    rm::PhysicsWorld world;
    std::unique_ptr<rm::NavSystem> nav;
    std::unique_ptr<rm::UiSystem> ui;
    rm::GameConfig config;
};

// The scenes without a mission in them run a while and call no rule.
TEST_F(SceneRules, TheOtherScenesCallNoRuleTheyDidNotInstall) {
    ShowcaseScene::registerWith(t.engine());
    registerUiCheckScene(t.engine());
    for (const char* name : {SplashScene::kName, "Showcase", "Guns", "Overlook", "UiCheck"}) {
        SCOPED_TRACE(name);
        load(name);
        t.stepSeconds(1.0f);
        EXPECT_EQ(missedRules(t.engine()), std::vector<std::string>{});
    }
}

TEST_F(SceneRules, TheMainMenuRefreshesItsCashAfterACashVideo) {
    PrefsManager::initFirstRun();
    load(MainMenuScene::kName);
    MainUIController* menu = t->findObjectOfType<MainUIController>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->totalCash);
    const int before = PrefsManager::getTotalCash();
    Constants::RewardedAd("cash", 250);
    Constants::RewardedAd("Continue", 0);
    t.step();
    EXPECT_EQ(menu->totalCash->text, std::to_string(before + 250));
    EXPECT_EQ(missedRules(t.engine()), std::vector<std::string>{});
}

// Both campaigns' first level: won with head shots, the cash video on the
// result screen, and the rate prompt (made by the main menu, kept across
// scenes) counts the completed level.
class SceneRulesLevel : public SceneRules, public ::testing::WithParamInterface<int> {};

TEST_P(SceneRulesLevel, AWonLevelCallsOnlyRulesItsSceneInstalled) {
    load(MainMenuScene::kName);
    ASSERT_TRUE(RateUS_Popup::instance);
    EXPECT_EQ(RateUS_Popup::instance->rateUScount, 0);
    startLevel(GetParam());
    EXPECT_EQ(notInstalled(t.engine()), std::vector<std::string>{});
    winLevel();
    ASSERT_TRUE(RateUS_Popup::instance);
    EXPECT_EQ(RateUS_Popup::instance->rateUScount, 1);
    Constants::RewardedAd("cash", 100);
    Constants::RewardedAd("Continue", 0);
    t.step();
    EXPECT_EQ(missedRules(t.engine()), std::vector<std::string>{});
}

TEST_P(SceneRulesLevel, ALostLevelCallsOnlyRulesItsSceneInstalled) {
    startLevel(GetParam());
    rm::FpsPlayer* player = t->findObjectOfType<rm::FpsPlayer>();
    ASSERT_TRUE(player);
    player->applyDamage(100000.0f);
    t.stepSeconds(1.0f);
    EXPECT_TRUE(LevelsController::isGameOver);
    UIController::instence->Revive();
    t.step();
    EXPECT_EQ(missedRules(t.engine()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothCampaigns, SceneRulesLevel, ::testing::Values(0, 1));

} // namespace
