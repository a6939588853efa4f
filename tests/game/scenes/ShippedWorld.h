/*
 * Builds one engine with physics, navigation, UI and configuration, and registers the scene
 * builders without running them, so a test picks its start with startAtSplash or startLevel. From
 * there a test works by object path: tap sends the UI event and steps a frame, so its effect can
 * be read straight after through shown, sceneName or player. Link openings and quit requests land
 * in links and quitAsked, where the test can look at them.
 */
#pragma once
// The shipped game for a test, headless: the splash, main-menu and gameplay
// scenes from their real builders and the shipped data, the UI toolkit
// taking taps, physics and the nav mesh, links caught instead of opened and
// a quit caught instead of done.

#include "ShippedContent.h"
#include "game/frontend/MainUIController.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/RangeScene.h"
#include "game/scenes/SplashScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"
#include "platform/shooter/FpsPlayer.h"

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using rm::GameObject;

struct ShippedWorld {
    // Declared first and so destroyed last: the systems below are built on this engine and have to
    // go before it.
    rm::TestEngine t;
    rm::PhysicsWorld world;
    std::unique_ptr<rm::NavSystem> nav;
    std::unique_ptr<rm::UiSystem> ui;
    rm::GameConfig config;
    std::vector<std::string> links;
    bool quitAsked = false;
    std::smatch lastMatch;

    explicit ShippedWorld(int width = 1280, int height = 720) {
        world.attach(t.engine());
        nav = std::make_unique<rm::NavSystem>(t.engine());
        ui = std::make_unique<rm::UiSystem>(t.engine());
        ui->setScreenSize(width, height);
        // An empty string from load means success. This is EXPECT rather than ASSERT because
        // gtest's ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_EQ(rm::GameConfig::load(rm::GameConfig::defaultPath(), config), "");
        rm::GameConfig::install(t.engine(), config);
        // The link is taken from the first argument after the program name; a command without one
        // is noted as an empty string, so the count of launches still holds. Returning true tells
        // the opener that the launch worked.
        rm::LinkOpener::of(t.engine()).launcher.install([this](const std::vector<std::string>& argv) {
            links.push_back(argv.size() > 1 ? argv[1] : "");
            return true;
        });
        auto& scenes = t->scenes();
        scenes.registerScene(SplashScene::kIndex, SplashScene::kName, [](rm::SceneBuild& b) { SplashScene::build(b); });
        scenes.registerScene(MainMenuScene::kIndex, MainMenuScene::kName, [](rm::SceneBuild& b) { MainMenuScene::build(b, {}); });
        scenes.registerScene(GameplayScene::kBuildIndex, GameplayScene::kName,
                             [](rm::SceneBuild& b) { GameplayScene::build(b, shippedContent()); });
        RangeScene::registerWith(t.engine());
    }
    ~ShippedWorld() {
        // Scene objects go first, while the UI, navigation and physics they may use still exist;
        // then the systems leave in the reverse of their setup order.
        t->scenes().unloadAll();
        ui.reset();
        nav.reset();
        world.detach();
    }

    void startAtSplash() {
        t->scenes().loadSceneNow(SplashScene::kName);
        t.step();
    }
    void startLevel(int campaign, int level) {
        PrefsManager::initFirstRun();
        // Has to come before the load: the registered builder is handed only the content, with no
        // campaign or level argument.
        EXPECT_TRUE(GameplayScene::choose(shippedContent(), campaign, level));
        t->scenes().loadSceneNow(GameplayScene::kName);
        t.step();
    }
    GameObject* at(const std::string& path) { return t->find(path); }
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    bool tap(const std::string& path) {
        // Set again before every tap, because the controller may not exist yet or may have been
        // replaced by a scene change.
        if (MainUIController* m = MainUIController::Instance()) m->quitApplication = [this] { quitAsked = true; };
        GameObject* o = at(path);
        EXPECT_TRUE(o) << "no " << path;
        bool ok = o && ui->events().tap(o);
        t.step();
        return ok;
    }
    // Frames until the scene is up (its nav mesh builds on a worker), for at most `realSeconds`.
    bool waitForScene(const std::string& name, float realSeconds = 30.0f) {
        // A wall-clock limit, not game time, since a worker thread does not keep pace with stepped
        // frames.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            if (sceneName() == name && !t->scenes().loading()) return true;
            t.step();
        }
        return false;
    }
    // Shown, taking input, and the front-most thing at its centre.
    bool reachable(GameObject* o) {
        auto* rt = o ? rm::RectTransform::of(*o) : nullptr;
        if (!rt) return false;
        const rm::UiRect r = rt->screenRect();
        // The ray goes through the middle, so a box at (100, 50) sized (200, 40) is probed at
        // (200, 70). Climbing the parents accepts a hit on a child, such as a label on its button.
        for (GameObject* hit = ui->events().raycast(r.min + r.size * 0.5f); hit; hit = hit->parent())
            if (hit == o) return true;
        return false;
    }
    std::string sceneName() {
        rm::Scene* s = t->scenes().activeScene();
        return s ? s->name() : "";
    }
    rm::FpsPlayer* player() { return t->findObjectOfType<rm::FpsPlayer>(); }
};
